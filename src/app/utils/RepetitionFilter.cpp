/*
 * The first three readings fill the window and seed every stage with their median. From then on
 * elapsedMs() says how far each stage moves toward the one before it. restart() only zeroes the
 * count, since the next three readings overwrite the rest.
 */
#include "app/utils/RepetitionFilter.h"

#include <algorithm>
#include <cmath>

namespace {

double medianOfThree(double a, double b, double c) {
    // For 1, 9, 2 this is max(1, min(9, 2)) = 2.
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

}  // namespace

bool RepetitionFilter::add(double z, std::int64_t timeMs) {
    _window = {_window[1], _window[2], z};
    if (_seen < 3) {
        if (++_seen < 3)
            return false;
        _stage1 = _stage2 = _stage3 = medianOfThree(_window[0], _window[1], _window[2]);
        _clockMs = double(timeMs);
        _stampMs = timeMs;
        _atStamp = 1;
        _intervalMs = 0;
        return true;
    }
    const double median = medianOfThree(_window[0], _window[1], _window[2]);
    const double elapsed = elapsedMs(timeMs);
    // After 20 ms the level covers 39% of the distance; after 0 ms it stays put.
    const double weight = 1 - std::exp(-elapsed / TIME_CONSTANT_MS);
    _stage1 += weight * (median - _stage1);
    _stage2 += weight * (_stage1 - _stage2);
    _stage3 += (1 - std::exp(-elapsed / STEADY_TIME_CONSTANT_MS)) * (_stage2 - _stage3);
    return true;
}

double RepetitionFilter::elapsedMs(std::int64_t timeMs) {
    if (timeMs > _stampMs) {
        // Three readings stamped 1000, then one at 1060, give 60 / 3 = 20 ms each.
        _intervalMs = double(timeMs - _stampMs) / _atStamp;
        _stampMs = timeMs;
        _atStamp = 1;
    } else {
        ++_atStamp;
    }
    // A later stamp moves the clock to it; a repeated one moves it by one interval, within bounds.
    const double stamp = double(timeMs);
    const double target = stamp > _clockMs ? stamp : std::min(_clockMs + _intervalMs, stamp + MAX_AHEAD_MS);
    const double elapsed = std::max(0.0, target - _clockMs);
    _clockMs += elapsed;
    return elapsed;
}
