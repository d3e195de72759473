#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ext/DeviceExtension.h"
#include "platform/ext/PushEvent.h"

namespace platform {

// The device's push-notification extension (OneSignal with a GCM sender). Events arrive on the
// main thread through the scheduler; listeners are walked on a snapshot.
class PushExtension : public DeviceExtension<PushEvent> {
public:
    // The extension of this device; by default NotAvailablePushExtension.
    static std::shared_ptr<PushExtension> device();
    static void setDevice(std::shared_ptr<PushExtension> extension);

    // Whether the extension exists on this device.
    virtual bool isSupported() const = 0;
    // Whether notifications can be shown here (the user may have turned them off).
    virtual bool isAvailable() const = 0;
    // Registers the device with the service. `autoRegister` asks the service to register for
    // notifications at once. Returns false when the extension is not supported or the ids are
    // empty; the registration's outcome arrives later as TOKEN_REGISTERED or
    // TOKEN_REGISTRATION_FAILED.
    virtual bool init(const std::string& appId, const std::string& senderNumber, bool autoRegister) = 0;
    virtual bool isInitialized() const = 0;
};

}  // namespace platform
