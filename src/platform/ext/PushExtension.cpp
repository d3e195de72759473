/*
 * Keeps the process's push extension in one slot that getter and setter share, so setting nullptr
 * brings back the not-available one.
 */
#include "platform/ext/PushExtension.h"

#include <utility>

#include "platform/ext/DeviceSlot.h"
#include "platform/ext/NotAvailablePushExtension.h"

namespace platform {

using Slot = DeviceSlot<PushExtension, NotAvailablePushExtension>;

std::shared_ptr<PushExtension> PushExtension::device() {
    return Slot::get();
}

void PushExtension::setDevice(std::shared_ptr<PushExtension> extension) {
    Slot::set(std::move(extension));
}

}  // namespace platform
