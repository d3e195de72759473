#pragma once

#include <memory>
#include <utility>

namespace platform {

// The one instance of a device service (an extension, a sensor) that the process uses. It always
// holds one: a `Fallback`, which reports the service as missing, until a real one is set, and
// again after it is set to nullptr.
template <typename Service, typename Fallback>
class DeviceSlot {
public:
    static std::shared_ptr<Service> get() { return slot(); }
    static void set(std::shared_ptr<Service> service) {
        slot() = service ? std::move(service) : std::make_shared<Fallback>();
    }

private:
    static std::shared_ptr<Service>& slot() {
        static std::shared_ptr<Service> held = std::make_shared<Fallback>();
        return held;
    }
};

}  // namespace platform
