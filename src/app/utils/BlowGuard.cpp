/*
 * Readings must arrive in time order, since each is compared with the last one accepted; dropped
 * readings leave that reference unchanged.
 */
#include "app/utils/BlowGuard.h"

#include <cmath>

BlowGuard::Verdict BlowGuard::check(const platform::AccelerometerReading& reading, bool vector) {
    const double magnitude =
        vector ? std::sqrt(reading.x * reading.x + reading.y * reading.y + reading.z * reading.z) : 0;
    // A full vector passes from 0.4 to 1.6 g; z alone passes from -1.6 to 1.6.
    if (vector ? std::abs(magnitude - 1) > MAGNITUDE_G : std::abs(reading.z) > 1 + MAGNITUDE_G)
        return Verdict::DROP;
    if (jumped(reading)) {
        if (!_inJump) {
            _inJump = true;
            _jumpSinceMs = reading.timeMs;
        }
        // For a jump first seen at 1000 ms, 1150 is still dropped and 1151 restarts.
        if (reading.timeMs - _jumpSinceMs <= BLOW_MS)
            return Verdict::DROP;
        _inJump = false;
        _last = reading;
        return Verdict::RESTART;
    }
    _inJump = false;
    _hasLast = true;
    _last = reading;
    return Verdict::TAKE;
}

bool BlowGuard::jumped(const platform::AccelerometerReading& reading) const {
    if (!_hasLast)
        return false;
    const double dx = reading.x - _last.x, dy = reading.y - _last.y, dz = reading.z - _last.z;
    // Readings 20 ms apart may differ by 0.6 + 8 * 0.02 = 0.76 g.
    const double allowed = JUMP_G + RATE_G_PER_S * double(reading.timeMs - _last.timeMs) / 1000;
    return dx * dx + dy * dy + dz * dz > allowed * allowed;
}
