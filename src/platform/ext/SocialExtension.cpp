/*
 * Keeps the current social extension in one DeviceSlot, which device() reads and setDevice()
 * replaces, with NotAvailableSocialExtension as the slot's default.
 */
#include "platform/ext/SocialExtension.h"

#include <utility>

#include "platform/ext/DeviceSlot.h"
#include "platform/ext/NotAvailableSocialExtension.h"

namespace platform {

using Slot = DeviceSlot<SocialExtension, NotAvailableSocialExtension>;

std::shared_ptr<SocialExtension> SocialExtension::device() {
    return Slot::get();
}

void SocialExtension::setDevice(std::shared_ptr<SocialExtension> extension) {
    Slot::set(std::move(extension));
}

}  // namespace platform
