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

TEST(SdlViewportTest, letterboxingKeepsTheProportionsCentredWithBars) {
    struct Case {
        int width, height, pixelWidth, pixelHeight;
        SdlViewport::Area area;
    } cases[] = {
        {700, 500, 700, 500, {209, 0, 282, 500}},     // wide: bars left and right
        {360, 1000, 360, 1000, {0, 180, 360, 639}},   // tall: bars above and below
        {320, 568, 320, 568, {0, 0, 320, 568}},       // the design's own proportions: no bars
        {700, 500, 1400, 1000, {418, 0, 563, 1000}},  // a high-density screen: in pixels
    };
    for (const auto& c : cases) {
        SdlViewport viewport(640, 1136, platform::Settings::Scaling::LETTERBOX);
        ASSERT_TRUE(viewport.setWindowSize(c.width, c.height, c.pixelWidth, c.pixelHeight));
        const SdlViewport::Area& area = viewport.area();
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(area.x, c.area.x);
        EXPECT_EQ(area.y, c.area.y);
        EXPECT_EQ(area.width, c.area.width);
        EXPECT_EQ(area.height, c.area.height);
        // One scale for both axes, to within a pixel of the area.
        EXPECT_NEAR(viewport.scaleX() * 1136, viewport.scaleY() * 1136, 1.0);
        EXPECT_EQ(int(std::ceil(640 * viewport.scaleX())), area.width);
        EXPECT_EQ(int(std::ceil(1136 * viewport.scaleY())), area.height);
    }
}

TEST(SdlViewportTest, letterboxedPointerPositionsAreInDesignUnitsOfTheArea) {
    SdlViewport viewport(640, 1136, platform::Settings::Scaling::LETTERBOX);
    // A high-density wide window: 568 × 284 in window coordinates, twice that in pixels; the area
    // is 320 × 568 pixels from x = 408, so 160 × 284 window units from x = 204.
    ASSERT_TRUE(viewport.setWindowSize(568, 284, 1136, 568));
    EXPECT_EQ(viewport.windowToDesign(204, 0), (platform::Point{0, 0}));
    EXPECT_EQ(viewport.windowToDesign(284, 142), (platform::Point{320, 568}));
    EXPECT_EQ(viewport.windowToDesign(364, 284), (platform::Point{640, 1136}));
    // Over a bar: outside the design area, where nothing can be hit.
    EXPECT_LT(viewport.windowToDesign(100, 142).x, 0);
    EXPECT_GT(viewport.windowToDesign(500, 142).x, 640);
    EXPECT_EQ(viewport.fingerToDesign(0.5, 0.5), (platform::Point{320, 568}));
    EXPECT_LT(viewport.fingerToDesign(0, 0).x, 0);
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
