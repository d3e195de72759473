/*
 * Restarts the wait at each movement and settles after SETTLE_MS without one.
 */
#include "app/utils/SettleWatch.h"

#include <cmath>

void SettleWatch::add(double level, double magnitude, std::int64_t timeMs) {
    if (_settled)
        return;
    const bool moved =
        std::abs(level - _anchor) > STILL_G || (magnitude >= 0 && std::abs(magnitude - 1) > MAGNITUDE_G);
    // The anchor stays put between movements, so slow drift adds up.
    if (!_started || moved) {
        _started = true;
        _anchor = level;
        _sinceMs = timeMs;
        return;
    }
    _settled = timeMs - _sinceMs >= SETTLE_MS;
}
