/*
 * Both services hold back every SDL call until the window is open; an early keyboard request
 * leaves only a flag, which setWindowOpen replays through showSoftKeyboard.
 */
#include "platform/backend/SdlInputServices.h"

#include <SDL.h>

#include <cmath>

namespace platform {

void SdlInputServices::showSoftKeyboard(bool visible) {
    _keyboardWanted = visible;
    if (!_windowOpen) {
        return;
    }
    if (visible) {
        // With no focused field, SDL keeps the rectangle it was last given and text input starts
        // all the same.
        if (auto field = _root.focus()) {
            Rect area = _viewport.designToWindow(field->getBounds(&_root));
            SDL_Rect rect{int(std::floor(area.x)), int(std::floor(area.y)), int(std::ceil(area.width)),
                          int(std::ceil(area.height))};
            SDL_SetTextInputRect(&rect);
        }
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlInputServices::setWindowOpen() {
    _windowOpen = true;
    // The flag must be set first, or this call would return early. With no request so far it stops
    // text input.
    showSoftKeyboard(_keyboardWanted);
}

std::string SdlInputServices::clipboardText() {
    if (!_windowOpen) {
        return {};
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    // SDL hands over ownership of the buffer, so it is copied before being freed.
    std::string result(text);
    SDL_free(text);
    return result;
}

void SdlInputServices::setClipboardText(const std::string& text) {
    if (!_windowOpen) {
        return;
    }
    SDL_SetClipboardText(text.c_str());
}

}  // namespace platform
