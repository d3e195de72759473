#include "platform/device/DeviceServices.h"

namespace platform {

// Out of line so that the class has one home for its type information.
DeviceServices::~DeviceServices() = default;

}  // namespace platform
