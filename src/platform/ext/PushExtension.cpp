#include "platform/ext/PushExtension.h"

#include <utility>

#include "platform/ext/NotAvailablePushExtension.h"

namespace platform {

namespace {

std::shared_ptr<PushExtension>& deviceSlot() {
    static std::shared_ptr<PushExtension> slot = std::make_shared<NotAvailablePushExtension>();
    return slot;
}

}  // namespace

std::shared_ptr<PushExtension> PushExtension::device() {
    return deviceSlot();
}

void PushExtension::setDevice(std::shared_ptr<PushExtension> extension) {
    deviceSlot() = extension ? std::move(extension) : std::make_shared<NotAvailablePushExtension>();
}

}  // namespace platform
