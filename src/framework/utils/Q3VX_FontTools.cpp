/*
 * Puts HTML text into a text field; a null pointer is logged to the console and ends the call
 * before the field is used.
 */
#include "framework/utils/Q3VX_FontTools.h"

#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/display/TextField.h"

void Q3VX_FontTools::setTextInTextField(const std::shared_ptr<platform::TextField>& textField,
                                        const std::string& text) {
    if (!textField) {
        Q3VX_Console::getInstance().addLog("Q3VX_FontTools::setTextIntextField", "TextField is null",
                                           Q3VX_ConsoleMessageTypes::ERROR);
        return;
    }
    textField->setHtmlText(text);
}
