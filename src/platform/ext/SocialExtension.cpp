#include "platform/ext/SocialExtension.h"

#include <utility>

#include "platform/ext/NotAvailableSocialExtension.h"

namespace platform {

namespace {

std::shared_ptr<SocialExtension>& deviceSlot() {
    static std::shared_ptr<SocialExtension> slot = std::make_shared<NotAvailableSocialExtension>();
    return slot;
}

}  // namespace

std::shared_ptr<SocialExtension> SocialExtension::device() {
    return deviceSlot();
}

void SocialExtension::setDevice(std::shared_ptr<SocialExtension> extension) {
    deviceSlot() = extension ? std::move(extension) : std::make_shared<NotAvailableSocialExtension>();
}

}  // namespace platform
