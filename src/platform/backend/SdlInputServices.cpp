/*
 * Passes keyboard and clipboard requests straight to SDL and keeps no state.
 */
#include "platform/backend/SdlInputServices.h"

#include <SDL.h>

namespace platform {

void SdlInputServices::showSoftKeyboard(bool visible) {
    if (visible) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

std::string SdlInputServices::clipboardText() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    // SDL allocates the text for the caller, so it is copied first and then released with SDL's
    // own function.
    SDL_free(text);
    return result;
}

void SdlInputServices::setClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace platform
