#pragma once

#include "framework/display/ui/components/Q3VX_GenericButton.h"

namespace platform {
class TextField;
}

// A button with a caption in the clip's child text field "tfText". The caption is set as HTML and
// survives every look change: each look step reads the caption as plain text, changes the frame and
// writes the caption into the text field of the new frame (which may be another instance), so any
// markup is reduced to its plain text after the first look change. The text field takes no pointer
// input, so presses on the caption reach the button. Without "tfText" the button works without a
// caption (logged once).
class Q3VX_GenericButtonWithText : public Q3VX_GenericButton {
public:
    static constexpr const char* TF_NAME = "tfText";

    Q3VX_GenericButtonWithText(std::string id, std::shared_ptr<platform::Clip> source,
                               const std::string& text, Callback callback = nullptr);

    // The caption as plain text; "" without a text field.
    std::string text() const;
    // Finds "tfText" on the frame shown now and sets the caption there, as HTML.
    void setText(const std::string& text);

protected:
    void onMouseOver() override;
    void onMouseOut() override;
    void onMouseDown() override;
    void onMouseUp() override;

    std::shared_ptr<platform::TextField> _textfield;

private:
    template <class Step>
    void keepCaption(Step step);
};
