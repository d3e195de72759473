/*
 * Keeps a button's caption in place while the clip changes frames. The constructor finds the text
 * field on the first frame and fills it. From then on the four look steps go through keepCaption,
 * which reads the caption, lets the base class change the frame and passes the text to setText for
 * the new frame's field.
 */
#include "framework/display/ui/components/Q3VX_GenericButtonWithText.h"

#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/utils/Q3VX_FontTools.h"
#include "platform/display/TextField.h"

namespace {
void logMissingField(const char* origin) {
    Q3VX_Console::getInstance().addLog(origin, " The button textfield is null",
                                       Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

Q3VX_GenericButtonWithText::Q3VX_GenericButtonWithText(std::string id, std::shared_ptr<platform::Clip> source,
                                                       const std::string& text, Callback callback)
    : Q3VX_GenericButton(std::move(id), std::move(source), std::move(callback)) {
    // The source parameter has been moved into the base class, so only the member can be tested
    // here.
    if (!_source)
        return;
    _textfield = _source->getChildAs<platform::TextField>(TF_NAME);
    if (!_textfield) {
        logMissingField("Q3VX_GenericButtonWithText::Q3VX_GenericButtonWithText");
        return;
    }
    _textfield->setMouseEnabled(false);
    Q3VX_FontTools::setTextInTextField(_textfield, text);
}

std::string Q3VX_GenericButtonWithText::text() const {
    return _textfield ? _textfield->text() : std::string();
}

void Q3VX_GenericButtonWithText::setText(const std::string& text) {
    // Looked up on every call, since the frame shown now may hold another instance. If none is
    // found, _textfield stays on the earlier field and text() still reads that one.
    auto field = _source ? _source->getChildAs<platform::TextField>(TF_NAME) : nullptr;
    if (!field) {
        logMissingField("Q3VX_GenericButtonWithText::text");
        return;
    }
    _textfield = field;
    _textfield->setMouseEnabled(false);
    Q3VX_FontTools::setTextInTextField(_textfield, text);
}

template <class Step>
void Q3VX_GenericButtonWithText::keepCaption(Step step) {
    // Without a field the step runs alone; going through setText would log an error at every look
    // change.
    if (!_textfield) {
        step();
        return;
    }
    // Must be read before step(), because text() reads the field of the frame about to be left.
    const std::string caption = text();
    step();
    setText(caption);
}

void Q3VX_GenericButtonWithText::onMouseOver() {
    keepCaption([this] { Q3VX_GenericButton::onMouseOver(); });
}

void Q3VX_GenericButtonWithText::onMouseOut() {
    keepCaption([this] { Q3VX_GenericButton::onMouseOut(); });
}

void Q3VX_GenericButtonWithText::onMouseDown() {
    keepCaption([this] { Q3VX_GenericButton::onMouseDown(); });
}

void Q3VX_GenericButtonWithText::onMouseUp() {
    keepCaption([this] { Q3VX_GenericButton::onMouseUp(); });
}
