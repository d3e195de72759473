#pragma once

#include <memory>

#include "platform/device/DeviceServices.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

// The running application, as the device sees it: it dispatches KEY_DOWN and KEY_UP for the
// device's Back and Menu keys (cancelable; the default action of Back is to end the app, Menu has
// none), and ACTIVATE / DEACTIVATE when the app gains or loses the foreground. It also forwards
// keep-awake and open-URL requests to the back end's DeviceServices.
class Application : public EventDispatcher {
public:
    // Key codes of the device keys, as in the platform's virtual-key table.
    static constexpr unsigned KEY_BACK = 0x01000016;
    static constexpr unsigned KEY_MENU = 0x01000012;

    static Application& instance();

    void setServices(DeviceServices* services);
    DeviceServices& services();

    void setKeepAwake(bool awake) { services().setKeepAwake(awake); }
    bool openUrl(const std::string& url) { return services().openUrl(url); }

    // Called by back ends. deviceKey runs the default action unless a listener prevented it;
    // it returns whether the default action ran.
    bool deviceKey(unsigned keyCode, bool down);
    void activate();
    void deactivate();
    bool isActive() const { return _active; }

private:
    Application() = default;
    DeviceServices _defaultServices;
    DeviceServices* _services = nullptr;
    bool _active = true;
};

}  // namespace platform
