#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/time/Scheduler.h"
#include "platform/util/ListenerList.h"

namespace platform {

// The event side shared by the device extensions: listeners by id, walked by ListenerList's rule
// (one added during a dispatch is not called for that event; one removed is not called after its
// removal), and outcomes delivered later on the main thread through the scheduler.
template <typename Event>
class DeviceExtension {
public:
    using Listener = std::function<void(const Event&)>;
    using ListenerId = std::uint64_t;

    virtual ~DeviceExtension() = default;

    ListenerId addListener(Listener listener) { return _listeners.add(std::move(listener)); }
    bool removeListener(ListenerId listener) { return _listeners.remove(listener); }

protected:
    // Queues `event` for delivery to the listeners after `delayMs` on the scheduler's clock.
    void report(Event event, std::int64_t delayMs = 0) {
        // The alive flag keeps a delivery from reaching an extension that has been destroyed.
        std::weak_ptr<bool> alive = _alive;
        Scheduler::instance().setTimeout(delayMs, [this, alive, event = std::move(event)] {
            if (alive.lock()) {
                dispatch(event);
            }
        });
    }
    void dispatch(const Event& event) { _listeners.dispatch(event); }

private:
    ListenerList<Listener> _listeners;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform
