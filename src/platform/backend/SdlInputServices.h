#pragma once

#include <string>

#include "platform/display/DisplayRoot.h"

namespace platform {

// The on-screen keyboard and the clipboard on SDL. Showing the keyboard starts SDL's text input
// (on a phone the keyboard appears; on a desktop typed text starts to arrive as text events),
// hiding it stops text input.
class SdlInputServices : public InputServices {
public:
    void showSoftKeyboard(bool visible) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
};

}  // namespace platform
