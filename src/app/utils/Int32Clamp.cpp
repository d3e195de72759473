/*
 * Saturates a double to 32 bits: 3e9 gives 2147483647, -2.7 gives -2.
 */
#include "app/utils/Int32Clamp.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t Int32Clamp::fromDouble(double value) {
    // NaN passes std::clamp unchanged, so it leaves here.
    if (std::isnan(value))
        return 0;
    constexpr double LOW = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGH = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, LOW, HIGH)));
}
