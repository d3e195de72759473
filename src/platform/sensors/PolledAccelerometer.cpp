/*
 * Runs poll() on one repeating scheduler timer, whose id is zero while polling is off.
 */
#include "platform/sensors/PolledAccelerometer.h"

namespace platform {

PolledAccelerometer::~PolledAccelerometer() {
    // Cancels the timer because its callback holds this.
    PolledAccelerometer::stop();
}

void PolledAccelerometer::start() {
    stop();
    beforePolling();
    _timer = Scheduler::instance().setInterval(updateInterval(), [this] { poll(); });
}

void PolledAccelerometer::stop() {
    if (_timer) {
        Scheduler::instance().cancel(_timer);
        _timer = 0;
    }
}

void PolledAccelerometer::intervalChanged() {
    if (_timer)
        Scheduler::instance().setPeriod(_timer, updateInterval());
}

}  // namespace platform
