/*
 * Shared part of a reading source: a subclass pushes readings through emit(), which passes them to
 * the listeners. The listener list also drives the hardware, with start() on the first listener
 * and stop() after the last. Watchers sit in a separate list, so watching alone never starts a
 * source.
 */
#include "platform/sensors/Accelerometer.h"

#include <utility>

#include "platform/ext/DeviceSlot.h"
#include "platform/sensors/NoAccelerometer.h"

namespace platform {

using Slot = DeviceSlot<Accelerometer, NoAccelerometer>;

std::shared_ptr<Accelerometer> Accelerometer::device() {
    return Slot::get();
}

void Accelerometer::setDevice(std::shared_ptr<Accelerometer> source) {
    Slot::set(std::move(source));
}

Accelerometer::ListenerId Accelerometer::addListener(Listener listener) {
    // Taken before the add, since the list is no longer empty after it. An id of 0 means nothing
    // was added, so nothing starts.
    const bool first = _listeners.empty();
    const ListenerId id = _listeners.add(std::move(listener));
    if (id != 0 && first) {
        start();
    }
    return id;
}

bool Accelerometer::removeListener(ListenerId listener) {
    if (!_listeners.remove(listener)) {
        return false;
    }
    if (_listeners.empty()) {
        stop();
    }
    return true;
}

Subscription Accelerometer::subscribe(Listener listener) {
    const ListenerId id = addListener(std::move(listener));
    if (id == 0)
        return {};
    // The weak pointer expires with the source, so a handle dropped later does nothing.
    std::weak_ptr<Accelerometer*> self = _self;
    return Subscription([self, id] {
        if (auto source = self.lock())
            (*source)->removeListener(id);
    });
}

Subscription Accelerometer::watch(std::function<void()> onChange) {
    const auto id = _watchers.add(std::move(onChange));
    if (id == 0)
        return {};
    std::weak_ptr<Accelerometer*> self = _self;
    return Subscription([self, id] {
        if (auto source = self.lock())
            (*source)->_watchers.remove(id);
    });
}

void Accelerometer::changed() {
    _watchers.dispatch();
}

bool Accelerometer::setRequestedUpdateInterval(std::int64_t intervalMs) {
    if (intervalMs < 1) {
        return false;
    }
    if (intervalMs != _intervalMs) {
        // Stored first, so an intervalChanged() override can read the new updateInterval().
        _intervalMs = intervalMs;
        intervalChanged();
    }
    return true;
}

void Accelerometer::emit(const AccelerometerReading& reading) {
    // Stored before the dispatch, so a listener calling lastReading() gets this reading.
    _last = reading;
    _hasReading = true;
    _listeners.dispatch(reading);
}

}  // namespace platform
