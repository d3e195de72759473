#pragma once

#include <cstdint>

// Numbers stored and shown as 32-bit integers arrive as doubles (typed, parsed from JSON, summed).
class Int32Clamp {
public:
    // Cut toward zero and kept inside the 32-bit range; NaN gives 0. Clamped before the cast,
    // since converting an out-of-range double to an integer is undefined.
    static std::int32_t fromDouble(double value);
};
