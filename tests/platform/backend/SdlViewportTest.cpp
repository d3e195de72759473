#include "platform/backend/SdlViewport.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::SdlViewport;

namespace {

TEST(SdlViewportTest, stretchesEachAxisOnItsOwn) {
    struct Case {
        int width, height, pixelWidth, pixelHeight;
        double scaleX, scaleY;
    } cases[] = {
        {360, 640, 360, 640, 0.5625, 640.0 / 1136},
        {640, 1136, 640, 1136, 1, 1},
        {1000, 500, 1000, 500, 1000.0 / 640, 500.0 / 1136},  // landscape: proportions are not kept
        {360, 640, 720, 1280, 1.125, 1280.0 / 1136},         // a high-density screen
    };
    for (const auto& c : cases) {
        SdlViewport viewport(640, 1136);
        ASSERT_TRUE(viewport.setWindowSize(c.width, c.height, c.pixelWidth, c.pixelHeight));
        EXPECT_DOUBLE_EQ(viewport.scaleX(), c.scaleX) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(viewport.scaleY(), c.scaleY) << c.width << "x" << c.height;
    }
}

// The frame is the design size times the scale, rounded up; it must match the window's pixels
// exactly for every window size, or the picture would be stretched by a row and blurred.
TEST(SdlViewportTest, aFrameRoundedUpFromTheScaleHasTheWindowsPixelSize) {
    SdlViewport viewport(640, 1136);
    for (int pixels = 1; pixels <= 4000; ++pixels) {
        ASSERT_TRUE(viewport.setWindowSize(pixels, pixels, pixels, pixels));
        ASSERT_EQ(int(std::ceil(640 * viewport.scaleX())), pixels);
        ASSERT_EQ(int(std::ceil(1136 * viewport.scaleY())), pixels);
        ASSERT_NEAR(viewport.scaleY(), pixels / 1136.0, 1e-12);
    }
}

TEST(SdlViewportTest, mapsWindowAndTouchPositionsToDesignUnitsFromTheTopLeft) {
    SdlViewport viewport(640, 1136);
    // Pointer positions are in window coordinates, not pixels, on a high-density screen too.
    viewport.setWindowSize(320, 284, 640, 568);
    EXPECT_EQ(viewport.windowToDesign(0, 0), (platform::Point{0, 0}));
    EXPECT_EQ(viewport.windowToDesign(160, 71), (platform::Point{320, 284}));
    EXPECT_EQ(viewport.windowToDesign(320, 284), (platform::Point{640, 1136}));
    EXPECT_EQ(viewport.fingerToDesign(0.25, 0.5), (platform::Point{160, 568}));
    EXPECT_EQ(viewport.fingerToDesign(1, 1), (platform::Point{640, 1136}));
}

TEST(SdlViewportTest, keepsTheLastSizeWhenTheWindowReportsAnEmptySide) {
    SdlViewport viewport(640, 1136);
    viewport.setWindowSize(360, 640, 360, 640);
    EXPECT_FALSE(viewport.setWindowSize(0, 0, 0, 0));
    EXPECT_FALSE(viewport.setWindowSize(360, 640, 360, 0));
    EXPECT_DOUBLE_EQ(viewport.scaleX(), 0.5625);
    EXPECT_EQ(viewport.windowToDesign(180, 320), (platform::Point{320, 568}));
}

}  // namespace
