#include "platform/ext/PushExtension.h"

#include <utility>

#include "platform/ext/NotAvailablePushExtension.h"
#include "platform/time/Scheduler.h"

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

PushExtension::ListenerId PushExtension::addListener(Listener listener) {
    return _listeners.add(std::move(listener));
}

bool PushExtension::removeListener(ListenerId listener) {
    return _listeners.remove(listener);
}

void PushExtension::report(PushEvent event, std::int64_t delayMs) {
    // The alive flag keeps a delivery from reaching an extension that has been destroyed.
    std::weak_ptr<bool> alive = _alive;
    Scheduler::instance().setTimeout(delayMs, [this, alive, event = std::move(event)] {
        if (alive.lock()) {
            dispatch(event);
        }
    });
}

void PushExtension::dispatch(const PushEvent& event) {
    _listeners.dispatch(event);
}

}  // namespace platform
