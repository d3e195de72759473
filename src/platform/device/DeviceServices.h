#pragma once

#include <string>
#include <vector>

namespace platform {

// The device services a back end provides. The default implementation (used headless and in
// tests) does nothing on the device and records every request so that tests can read them.
class DeviceServices {
public:
    virtual ~DeviceServices();
    virtual void setKeepAwake(bool awake) { keepAwake = awake; }
    // Opens an address in the device's web browser.
    virtual bool openUrl(const std::string& url) {
        openedUrls.push_back(url);
        return true;
    }
    // Ends the app (the default action of the Back key).
    virtual void exit() { exitRequested = true; }

    bool keepAwake = false;
    bool exitRequested = false;
    std::vector<std::string> openedUrls;
};

}  // namespace platform
