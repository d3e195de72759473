/*
 * Simulates a phone tilted by one key: handleKey() records whether it is held, and each poll moves
 * z towards the matching target and adds a little noise.
 */
#include "platform/sensors/KeyboardTiltAccelerometer.h"

#include <algorithm>
#include <cmath>

namespace platform {

KeyboardTiltAccelerometer::KeyboardTiltAccelerometer(int tiltKey) : _tiltKey(tiltKey) {}

bool KeyboardTiltAccelerometer::handleKey(int keyCode, bool down) {
    if (keyCode != _tiltKey) {
        return false;
    }
    _held = down;
    return true;
}

void KeyboardTiltAccelerometer::beforePolling() {
    // Keeps time spent before the polling out of the first step.
    _lastMs = Scheduler::instance().now();
}

double KeyboardTiltAccelerometer::noise() {
    _noiseState = _noiseState * 1664525u + 1013904223u;
    return (double(_noiseState >> 8) / double(1u << 24) * 2 - 1) * NOISE;
}

void KeyboardTiltAccelerometer::poll() {
    const std::int64_t now = Scheduler::instance().now();
    const double elapsed = double(now - _lastMs);
    _lastMs = now;
    // First-order lag towards the target: exact for any interval, so the motion does not depend on
    // the sampling rate.
    const double target = _held ? HELD_Z : RELEASED_Z;
    // An elapsed time equal to TIME_CONSTANT_MS covers about 63% of the remaining distance.
    _z += (target - _z) * (1 - std::exp(-elapsed / TIME_CONSTANT_MS));
    AccelerometerReading reading;
    reading.z = _z + noise();
    reading.x = noise();
    // Makes the total 1 g; the floor of 0 keeps the root valid when noise takes z past 1.
    reading.y = std::sqrt(std::max(0.0, 1 - reading.z * reading.z - reading.x * reading.x));
    reading.timeMs = now;
    emit(reading);
}

}  // namespace platform
