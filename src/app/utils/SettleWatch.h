#pragma once

#include <cstdint>

// Tells when the phone has come to rest on the device, so that putting it there counts nothing:
// settled once the smoothed z level has stayed within STILL_G of where it was and every reading's
// magnitude within MAGNITUDE_G of 1 g (gravity alone, no hand moving the phone) for SETTLE_MS.
// Once settled it stays so; the exercise itself moves the phone far more than this.
class SettleWatch {
public:
    static constexpr double STILL_G = 0.05;
    static constexpr double MAGNITUDE_G = 0.2;
    static constexpr std::int64_t SETTLE_MS = 400;

    // `magnitude` is the reading's length in g, or a negative value when only z is known.
    void add(double level, double magnitude, std::int64_t timeMs);
    bool settled() const { return _settled; }

private:
    bool _started = false;
    bool _settled = false;
    double _anchor = 0;
    std::int64_t _sinceMs = 0;
};
