#include "platform/ext/SocialExtension.h"

#include <utility>

#include "platform/ext/NotAvailableSocialExtension.h"
#include "platform/time/Scheduler.h"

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

SocialExtension::ListenerId SocialExtension::addListener(Listener listener) {
    return _listeners.add(std::move(listener));
}

bool SocialExtension::removeListener(ListenerId listener) {
    return _listeners.remove(listener);
}

void SocialExtension::report(SocialEvent event, std::int64_t delayMs) {
    // The alive flag keeps a delivery from reaching an extension that has been destroyed.
    std::weak_ptr<bool> alive = _alive;
    Scheduler::instance().setTimeout(delayMs, [this, alive, event = std::move(event)] {
        if (alive.lock()) {
            dispatch(event);
        }
    });
}

void SocialExtension::dispatch(const SocialEvent& event) {
    _listeners.dispatch(event);
}

}  // namespace platform
