#pragma once

#include <memory>
#include <string>

namespace platform {
class TextField;
}

// Text field chores shared by the framework.
class Q3VX_FontTools {
public:
    // Sets the field's text as HTML, so markup in it is applied and the field shows the resulting
    // plain text. A missing field is logged (type "Error") and nothing else happens.
    static void setTextInTextField(const std::shared_ptr<platform::TextField>& textField,
                                   const std::string& text);
};
