/*
 * Connects a text field's key and focus events to one callback and swaps the default text in and
 * out around them. The constructor stores its arguments only when both field and callback are
 * present, so a null _tf marks the inert state that the other methods test for. Each focus handler
 * first reports, then works on local copies, as the callback may have destroyed the wrapper by
 * then.
 */
#include "framework/display/ui/components/Q3VX_GenericInputTextField.h"

#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "framework/utils/Q3VX_StringTools.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"

namespace {
void logError(const char* message) {
    Q3VX_Console::getInstance().addLog("Q3VX_GenericInputTextField::Q3VX_GenericInputTextField", message,
                                       Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

Q3VX_GenericInputTextField::Q3VX_GenericInputTextField(std::string id,
                                                       std::shared_ptr<platform::TextField> textField,
                                                       Callback callback) {
    if (!textField) {
        logError("TextField is null");
        return;
    }
    // Returning before _tf is stored makes the whole wrapper inert, though a field was given.
    if (!callback) {
        logError("Callback is null");
        return;
    }
    _id = std::move(id);
    _tf = std::move(textField);
    _callback = std::move(callback);
    // Called from a constructor, the virtual call runs this class's create(), not a subclass's
    // override.
    create();
}

Q3VX_GenericInputTextField::~Q3VX_GenericInputTextField() {
    // The field may outlive the wrapper: its listeners must not call into a dead one.
    removeListeners();
}

void Q3VX_GenericInputTextField::create() {
    if (!_tf)
        return;
    auto listen = [this](const char* type, platform::EventDispatcher::Listener listener) {
        // Only the ids of listeners added here are kept, so removeListeners() leaves those of
        // other owners on the field.
        if (!_tf->hasEventListener(type))
            _listeners.push_back(_tf->addEventListener(type, std::move(listener)));
    };
    listen(platform::EventType::KEY_DOWN, [this](platform::Event& event) { onKeyDown(event); });
    listen(platform::EventType::FOCUS_IN, [this](platform::Event&) { onFocusIn(); });
    listen(platform::EventType::FOCUS_OUT, [this](platform::Event&) { onFocusOut(); });
}

void Q3VX_GenericInputTextField::removeListeners() {
    if (_tf)
        for (auto listener : _listeners)
            _tf->removeEventListener(listener);
    // Emptied so that a later call, such as the destructor's after destroy(), removes nothing
    // twice.
    _listeners.clear();
}

void Q3VX_GenericInputTextField::destroy() {
    removeListeners();
    _tf.reset();
    _callback = nullptr;
}

std::string Q3VX_GenericInputTextField::text() const {
    if (!_tf)
        return "";
    // The comparison is by content: with the default "Name", a user who types "Name" also reads as
    // "".
    if (_defaultText && _tf->text() == *_defaultText)
        return "";
    return _tf->text();
}

void Q3VX_GenericInputTextField::setText(const std::string& text) {
    if (_tf)
        _tf->setText(text);
}

void Q3VX_GenericInputTextField::setDefaultText(const std::string& text) {
    if (!_tf)
        return;
    // Replaces whatever the field holds, typed text included, so it belongs before the user's
    // input.
    _defaultText = text;
    _tf->setText(text);
}

void Q3VX_GenericInputTextField::setFocus() {
    // A field that is not on the display has no root, and the request is dropped.
    if (_tf && _tf->root())
        _tf->root()->setFocus(_tf);
}

void Q3VX_GenericInputTextField::show() {
    if (_tf)
        _tf->setVisible(true);
}

void Q3VX_GenericInputTextField::hide() {
    if (_tf)
        _tf->setVisible(false);
}

std::string Q3VX_GenericInputTextField::restrict() const {
    return _tf ? _tf->restrict() : std::string();
}

void Q3VX_GenericInputTextField::setRestrict(const std::string& pattern) {
    if (_tf)
        _tf->setRestrict(pattern);
}

std::int32_t Q3VX_GenericInputTextField::maxChars() const {
    return _tf ? _tf->maxChars() : -1;
}

void Q3VX_GenericInputTextField::setMaxChars(std::int32_t value) {
    if (_tf)
        _tf->setMaxChars(value);
}

std::int32_t Q3VX_GenericInputTextField::tabIndex() const {
    return _tf ? _tf->tabIndex() : -1;
}

void Q3VX_GenericInputTextField::setTabIndex(std::int32_t value) {
    if (_tf)
        _tf->setTabIndex(value);
}

void Q3VX_GenericInputTextField::report(const char* kind) {
    if (!_callback)
        return;
    // A copy: the callback may destroy this wrapper, and with it the stored callback.
    Callback callback = _callback;
    callback(kind, this);
}

void Q3VX_GenericInputTextField::onKeyDown(platform::Event& event) {
    // The cast gives null for an event that is not a KeyEvent, and such an event is ignored.
    auto* key = dynamic_cast<platform::KeyEvent*>(&event);
    if (key && key->keyCode == Q3VX_KeyCodes::KEY_ENTER)
        report(EVENT_ENTER_KEY);
}

void Q3VX_GenericInputTextField::onFocusIn() {
    // Kept alive through the callback, which may destroy this wrapper.
    auto field = _tf;
    // Copied before the report, since the member is gone if the callback deletes the wrapper.
    auto defaultText = _defaultText;
    report(FOCUS_IN);
    if (!field || !Q3VX_StringTools::validateString(defaultText))
        return;
    // Read after the callback, so text the callback has just put in the field is judged here. With
    // the default "Name", a field showing "Name" is emptied, while "Ann" stays.
    if (field->text().empty() || field->text() == *defaultText)
        field->setText("");
}

void Q3VX_GenericInputTextField::onFocusOut() {
    auto field = _tf;
    auto defaultText = _defaultText;
    report(FOCUS_OUT);
    // An absent or contentless default text leaves the field as the user left it.
    if (!field || !Q3VX_StringTools::validateString(defaultText))
        return;
    // With the default "Name", a field left empty shows "Name" again and one holding "Ann" is
    // untouched.
    if (field->text().empty() || field->text() == *defaultText)
        field->setText(*defaultText);
}
