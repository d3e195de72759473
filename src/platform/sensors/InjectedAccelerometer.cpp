/*
 * Delivers given values immediately: pushZ(0.6) yields y = 0.8, while z beyond ±1 leaves y at 0.
 */
#include "platform/sensors/InjectedAccelerometer.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Scheduler.h"

namespace platform {

void InjectedAccelerometer::push(double x, double y, double z) {
    emit({x, y, z, Scheduler::instance().now()});
}

void InjectedAccelerometer::pushZ(double z) {
    push(0, std::sqrt(std::max(0.0, 1 - z * z)), z);
}

}  // namespace platform
