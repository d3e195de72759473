/*
 * Compares colours and pixels for rendering tests, with a tolerance per channel. The results are
 * gtest assertion results, so a failure carries both colours and, for a pixel, its position.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/display/BitmapData.h"

namespace platform::test {

// Whether two 0xAARRGGBB colours agree within `tolerance` on every channel (antialiasing and
// rounding make exact values fragile).
inline ::testing::AssertionResult colorNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 3) {
    // Blue, green, red, then alpha. With tolerance 3, red 0x80 against 0x83 passes and against
    // 0x84 fails.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            // The message takes 31 characters and a terminator, so it fits.
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", unsigned(actual), unsigned(expected));
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult pixelNear(const BitmapData& image, int x, int y, std::uint32_t expected,
                                            int tolerance = 3) {
    auto result = colorNear(image.getPixel32(x, y), expected, tolerance);
    if (!result)
        result << " at (" << x << ", " << y << ")";
    return result;
}

}  // namespace platform::test
