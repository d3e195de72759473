#include "platform/sensors/Accelerometer.h"

#include <utility>

#include <vector>
#include "platform/sensors/NoAccelerometer.h"

namespace platform {

namespace {

std::shared_ptr<Accelerometer>& deviceSlot() {
    static std::shared_ptr<Accelerometer> slot = std::make_shared<NoAccelerometer>();
    return slot;
}

}  // namespace

std::shared_ptr<Accelerometer> Accelerometer::device() {
    return deviceSlot();
}

void Accelerometer::setDevice(std::shared_ptr<Accelerometer> source) {
    deviceSlot() = source ? std::move(source) : std::make_shared<NoAccelerometer>();
}

Accelerometer::ListenerId Accelerometer::addListener(Listener listener) {
    if (!listener) {
        return 0;
    }
    const bool first = _listeners.empty();
    const ListenerId id = _nextId++;
    _listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    if (first) {
        start();
    }
    return id;
}

bool Accelerometer::removeListener(ListenerId listener) {
    if (_listeners.erase(listener) == 0) {
        return false;
    }
    if (_listeners.empty()) {
        stop();
    }
    return true;
}

bool Accelerometer::setRequestedUpdateInterval(std::int64_t intervalMs) {
    if (intervalMs < 1) {
        return false;
    }
    if (intervalMs != _intervalMs) {
        _intervalMs = intervalMs;
        intervalChanged();
    }
    return true;
}

void Accelerometer::emit(const AccelerometerReading& reading) {
    _last = reading;
    _hasReading = true;
    // Snapshot of ids: a listener removed during the walk is skipped from then on.
    std::vector<ListenerId> ids;
    ids.reserve(_listeners.size());
    for (const auto& [id, listener] : _listeners) {
        ids.push_back(id);
    }
    for (ListenerId id : ids) {
        auto found = _listeners.find(id);
        if (found == _listeners.end()) {
            continue;
        }
        auto keep = found->second;  // the listener may remove itself while it runs
        (*keep)(reading);
    }
}

}  // namespace platform
