#pragma once

#include <cstdint>

#include "platform/sensors/AccelerometerReading.h"

// Keeps the readings of a blow (a knock on the device, the phone bumped) away from the counting.
// A reading is part of a blow when its magnitude is more than MAGNITUDE_G away from 1 g, or when it
// lies more than JUMP_G (plus RATE_G_PER_S for the time between them) away from the last reading
// taken: a change no body makes between two readings. When only z is known, a z beyond 1 g by
// MAGNITUDE_G stands for the magnitude.
//
// A jump that lasts longer than BLOW_MS was no blow but a new position of the phone: the guard then
// takes the reading and asks for the filter to start afresh from it.
class BlowGuard {
public:
    static constexpr double MAGNITUDE_G = 0.6;
    static constexpr double JUMP_G = 0.6;
    static constexpr double RATE_G_PER_S = 8;
    static constexpr std::int64_t BLOW_MS = 150;

    enum class Verdict { TAKE, DROP, RESTART };

    Verdict check(const platform::AccelerometerReading& reading, bool vector);
    // Forgets the last reading (after a gap in the stream, nothing is compared across it).
    void restart() { _hasLast = false; }

private:
    bool jumped(const platform::AccelerometerReading& reading) const;

    bool _hasLast = false;
    platform::AccelerometerReading _last;
    bool _inJump = false;
    std::int64_t _jumpSinceMs = 0;
};
