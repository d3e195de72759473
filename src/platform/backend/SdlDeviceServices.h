#pragma once

#include <functional>
#include <string>

#include "platform/device/DeviceServices.h"

namespace platform {

// Device services on SDL: keep-awake holds the screen saver off, addresses open in the system's
// web browser, and exit ends the window's run loop. The requests are also recorded, as the
// default services do. Until the window is open (setWindowOpen) SDL's video may still be starting
// on another thread: keep-awake is only recorded then, and applied when the window opens.
class SdlDeviceServices : public DeviceServices {
public:
    explicit SdlDeviceServices(std::function<void()> onExit) : _onExit(std::move(onExit)) {}

    void setKeepAwake(bool awake) override;
    // SDL's video has started and the window is open; the screen saver follows keep-awake.
    void setWindowOpen();
    // Only http and https addresses are opened: the address may come from a downloaded list and
    // must not make the system open a local file or run a program.
    bool openUrl(const std::string& url) override;
    void exit() override;

    static bool isWebAddress(const std::string& url);

private:
    std::function<void()> _onExit;
    bool _windowOpen = false;
};

}  // namespace platform
