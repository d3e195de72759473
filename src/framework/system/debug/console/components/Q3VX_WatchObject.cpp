/*
 * Binds one row clip to one registration: it writes the name once, at construction, and turns
 * presses on the two buttons into a callback carrying the action and the row's id. It holds no
 * list state, so the pane decides what an action does.
 */
#include "framework/system/debug/console/components/Q3VX_WatchObject.h"

#include "framework/display/ui/components/Q3VX_GenericButtonWithText.h"
#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"
#include "platform/display/TextField.h"

Q3VX_WatchObject::Q3VX_WatchObject(std::shared_ptr<platform::Clip> source,
                                   std::shared_ptr<Q3VX_WatchObjectStruct> object, std::string id,
                                   Callback callback)
    : _source(std::move(source)),
      _id(std::move(id)),
      _callback(std::move(callback)),
      _object(std::move(object)) {
    if (!_source)
        return;
    _tf = _source->getChildAs<platform::TextField>(Q3VX_ConsoleGenericConstants::MSG_TEXT);
    auto onEvent = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    // The same constant is passed as the button's id and as its caption, so the id read in
    // onButton is the action name the pane compares against.
    _showButton = std::make_shared<Q3VX_GenericButtonWithText>(
        Q3VX_ConsoleGenericConstants::SHOW, _source->getChildAs<platform::Clip>(WATCH_VAR_SHOW),
        Q3VX_ConsoleGenericConstants::SHOW, onEvent);
    _hideButton = std::make_shared<Q3VX_GenericButtonWithText>(
        Q3VX_ConsoleGenericConstants::HIDE, _source->getChildAs<platform::Clip>(WATCH_VAR_HIDE),
        Q3VX_ConsoleGenericConstants::HIDE, onEvent);
    if (_tf && _object)
        _tf->setText(_object->id());
}

Q3VX_WatchObject::~Q3VX_WatchObject() = default;

void Q3VX_WatchObject::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    // Only the press counts; other button events are dropped, so one click reports one action.
    if (kind != Q3VX_GenericButton::MOUSE_DOWN || !_callback)
        return;
    // Copies: the pane may rebuild its rows, and with them this one, inside the callback.
    Callback callback = _callback;
    std::string action = button->id();
    std::string id = _id;
    callback(action, id);
}

void Q3VX_WatchObject::destroy() {
    // Both buttons are null when the row was built without a clip.
    if (_showButton)
        _showButton->destroy();
    if (_hideButton)
        _hideButton->destroy();
}
