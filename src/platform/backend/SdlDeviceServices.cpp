/*
 * Carries out device requests through SDL while keeping the base class's record of them.
 * _windowOpen holds back the screen saver calls, and setWindowOpen() applies the last recorded
 * wish.
 */
#include "platform/backend/SdlDeviceServices.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace platform {

void SdlDeviceServices::setKeepAwake(bool awake) {
    DeviceServices::setKeepAwake(awake);
    if (!_windowOpen) {
        return;
    }
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlDeviceServices::setWindowOpen() {
    _windowOpen = true;
    setKeepAwake(keepAwake);
}

bool SdlDeviceServices::isWebAddress(const std::string& url) {
    auto startsWith = [&url](const std::string& prefix) {
        // Only the address is lowered, so prefixes must be given in lower case. The strict size
        // test guarantees a character after the prefix, which makes url[hostStart] below a valid
        // read.
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    std::size_t hostStart = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    // A host must follow, and no blank or control character may split or end the address early.
    if (hostStart == 0 || url[hostStart] == '/') {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

bool SdlDeviceServices::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        return false;
    }
    // Recorded before the browser is tried, so an address that fails to open is listed too, while
    // a refused one is not.
    openedUrls.push_back(url);
    return SDL_OpenURL(url.c_str()) == 0;
}

void SdlDeviceServices::exit() {
    DeviceServices::exit();
    if (_onExit) {
        _onExit();
    }
}

}  // namespace platform
