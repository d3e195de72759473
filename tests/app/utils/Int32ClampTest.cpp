/*
 * Checks that turning a double into a 32-bit integer gives a defined result for every row, even
 * where a plain cast would be undefined.
 */
#include "app/utils/Int32Clamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// -72.9 gives -72, not the -73 of rounding down; infinities go to the ends of the range and NaN to
// 0.
TEST(Int32ClampTest, CutsTowardZeroAndSaturatesAtTheRange) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {72.9, 72},           {-72.9, -72}, {0.0, 0},        {2147483647.5, MAX}, {3e9, MAX},
        {-2147483648.9, MIN}, {-3e9, MIN},  {INFINITY, MAX}, {-INFINITY, MIN},    {NAN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Int32Clamp::fromDouble(c.value), c.expected);
    }
}

}  // namespace
