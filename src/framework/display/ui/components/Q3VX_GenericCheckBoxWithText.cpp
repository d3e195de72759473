/*
 * Adds a caption to the check box by way of a text field found once, in the constructor, and kept
 * in _textfield. Both text() and setText() work on that stored field without searching the clip
 * again, so the instance must stay the same on every frame.
 */
#include "framework/display/ui/components/Q3VX_GenericCheckBoxWithText.h"

#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/utils/Q3VX_FontTools.h"
#include "platform/display/TextField.h"

namespace {
void logMissingField(const char* origin) {
    Q3VX_Console::getInstance().addLog(origin, " The button textfield is null",
                                       Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

Q3VX_GenericCheckBoxWithText::Q3VX_GenericCheckBoxWithText(std::string id,
                                                           std::shared_ptr<platform::Clip> source,
                                                           const std::string& text, std::string value,
                                                           Callback callback)
    : Q3VX_GenericCheckBox(std::move(id), std::move(source), std::move(value), std::move(callback)) {
    // Tests the member, as the source parameter has already been moved into the base class.
    if (!_source)
        return;
    _textfield = _source->getChildAs<platform::TextField>(TF_NAME);
    if (!_textfield) {
        logMissingField("Q3VX_GenericCheckBoxWithText::Q3VX_GenericCheckBoxWithText");
        return;
    }
    // Set once only: the same instance serves all looks, so the setting need not be repeated in
    // setText.
    _textfield->setMouseEnabled(false);
    Q3VX_FontTools::setTextInTextField(_textfield, text);
}

std::string Q3VX_GenericCheckBoxWithText::text() const {
    return _textfield ? _textfield->text() : std::string();
}

void Q3VX_GenericCheckBoxWithText::setText(const std::string& text) {
    // A field missing at construction is not searched for later, so each such call logs and
    // changes nothing.
    if (!_textfield) {
        logMissingField("Q3VX_GenericCheckBoxWithText::text");
        return;
    }
    Q3VX_FontTools::setTextInTextField(_textfield, text);
}
