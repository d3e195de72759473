/*
 * Fills a window's title and body from one stored message each time it is shown, and lets go of
 * the message and the text field when destroyed.
 */
#include "framework/system/debug/console/components/Q3VX_ConsoleMessageWindow.h"

#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"
#include "platform/display/TextField.h"

Q3VX_ConsoleMessageWindow::Q3VX_ConsoleMessageWindow(std::string id, std::shared_ptr<platform::Clip> source,
                                                     std::optional<Q3VX_ConsoleMessage> msg)
    : Q3VX_SystemWindow(std::move(id), std::move(source)), _msg(std::move(msg)) {}

void Q3VX_ConsoleMessageWindow::show() {
    Q3VX_SystemWindow::show();
    if (!_msg) {
        Q3VX_Console::getInstance().addLog("Q3VX_ConsoleMessageWindow::show", "The msg to show is null",
                                           Q3VX_ConsoleMessageTypes::ERROR);
        // The base window has already been shown at this point, so a missing message leaves it
        // open with its fields untouched.
        return;
    }
    if (!_source)
        return;
    if (auto title = _source->getChildAs<platform::TextField>(Q3VX_ConsoleGenericConstants::MSG_TEXT))
        title->setText(_msg->origin());
    _tf = _source->getChildAs<platform::TextField>(Q3VX_ConsoleGenericConstants::TF_VAR);
    if (_tf)
        _tf->setText(_msg->message());
}

void Q3VX_ConsoleMessageWindow::destroy() {
    Q3VX_SystemWindow::destroy();
    // Once the message is dropped, a later show() takes the logging path for a missing message.
    _msg.reset();
    _tf.reset();
}
