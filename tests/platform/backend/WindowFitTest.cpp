#include "platform/backend/WindowFit.h"

#include <gtest/gtest.h>

using platform::WindowFit;

namespace {

TEST(WindowFitTest, aSizeThatDoesNotFitIsScaledDownInProportion) {
    struct Case {
        WindowFit::Size requested, usable, fitted;
    } cases[] = {
        {{360, 640}, {1920, 1050}, {360, 640}},     // fits: kept
        {{1080, 1920}, {1920, 1050}, {590, 1050}},  // too tall: the height limits
        {{2000, 500}, {1000, 1000}, {1000, 250}},   // too wide: the width limits
        {{1200, 2000}, {600, 1200}, {600, 1000}},   // both too large: the tighter side limits
        {{640, 1136}, {640, 1136}, {640, 1136}},    // exactly the usable area
        {{5000, 1}, {100, 100}, {100, 1}},          // no side below 1
        {{720, 1280}, {0, 0}, {720, 1280}},         // an unknown screen: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.requested.width) + "x" + std::to_string(c.requested.height));
        WindowFit::Size fitted = WindowFit::fit(c.requested, c.usable);
        EXPECT_EQ(fitted, c.fitted) << fitted.width << "x" << fitted.height;
    }
}

}  // namespace
