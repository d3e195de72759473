/*
 * Lists a registration's properties as text. show() finds the text fields and update() fills the
 * body, so update() does nothing until the window has been shown once.
 */
#include "framework/system/debug/console/components/Q3VX_WatchObjectWindow.h"

#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"
#include "platform/display/TextField.h"

Q3VX_WatchObjectWindow::Q3VX_WatchObjectWindow(std::string id, std::shared_ptr<platform::Clip> source,
                                               std::shared_ptr<Q3VX_WatchObjectStruct> object)
    : Q3VX_SystemWindow(std::move(id), std::move(source)), _object(std::move(object)) {}

void Q3VX_WatchObjectWindow::show() {
    Q3VX_SystemWindow::show();
    if (!_source)
        return;
    auto title = _source->getChildAs<platform::TextField>(Q3VX_ConsoleGenericConstants::MSG_TEXT);
    // The title is set only while the object is alive, although the name itself would outlive it.
    if (title && _object && _object->toWatch())
        title->setText(_object->id());
    _tf = _source->getChildAs<platform::TextField>(Q3VX_ConsoleGenericConstants::TF_VAR);
}

void Q3VX_WatchObjectWindow::update() {
    if (!_tf || !_object || _object->vars().empty())
        return;
    auto watched = _object->toWatch();
    // Returning before _text is cleared keeps the last values on display after the object has
    // died.
    if (!watched)
        return;
    _text.clear();
    for (const auto& name : _object->vars()) {
        // Properties are asked for by name on each pass, in registration order.
        auto value = watched->watchProperty(name);
        _text += name + ": " + (value ? *value : MISSING_VALUE) + "\n";
    }
    // Rewriting an unchanged text would still re-lay it out and redraw it every 41 ms.
    if (_tf->text() != _text)
        _tf->setText(_text);
}
