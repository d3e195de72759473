#pragma once

#include "framework/display/ui/components/Q3VX_GenericCheckBox.h"

namespace platform {
class TextField;
}

// A check box with a caption in the clip's child text field "tfText", set as HTML. The artwork keeps
// one text field instance across all looks, so the caption is not rewritten on look changes.
// Without "tfText" the check box works without a caption (logged once).
class Q3VX_GenericCheckBoxWithText : public Q3VX_GenericCheckBox {
public:
    static constexpr const char* TF_NAME = "tfText";

    // The caption comes third, the value fourth.
    Q3VX_GenericCheckBoxWithText(std::string id, std::shared_ptr<platform::Clip> source,
                                 const std::string& text, std::string value, Callback callback = nullptr);

    // The caption as plain text; "" without a text field.
    std::string text() const;
    void setText(const std::string& text);

protected:
    std::shared_ptr<platform::TextField> _textfield;
};
