#pragma once

#include <string>

#include "platform/backend/SdlViewport.h"
#include "platform/display/DisplayRoot.h"

namespace platform {

// The on-screen keyboard and the clipboard on SDL. Showing the keyboard starts SDL's text input
// (on a phone the keyboard appears; on a desktop typed text starts to arrive as text events),
// hiding it stops text input. The focused field's place on screen is handed to SDL with it, so
// that an input method (Wayland's text input) places its keyboard and candidates clear of it.
//
// Until the window is open (setWindowOpen) SDL's video may still be starting on another thread and
// must not be called: the keyboard's last wish is kept and applied when the window opens, and the
// clipboard reads empty and takes nothing.
class SdlInputServices : public InputServices {
public:
    SdlInputServices(const DisplayRoot& root, const SdlViewport& viewport)
        : _root(root), _viewport(viewport) {}

    void showSoftKeyboard(bool visible) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    // SDL's video has started and the window is open; the keyboard is shown or hidden as last asked.
    void setWindowOpen();

private:
    const DisplayRoot& _root;
    const SdlViewport& _viewport;
    bool _windowOpen = false;
    bool _keyboardWanted = false;
};

}  // namespace platform
