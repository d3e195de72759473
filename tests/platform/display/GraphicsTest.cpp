/*
 * Records drawing commands and checks them in two ways: by rendering into a bitmap and probing
 * single pixels, and by asking the drawing for its bounds, hits and painted areas. The pixel tests
 * mostly go through `render`, which draws a shape on a transparent image, so a pixel that was not
 * painted stays clear. The remaining tests use a bare `Graphics` and need no image.
 */
#include "platform/display/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/render/PixelMatch.h"

namespace platform {
namespace {

using test::pixelNear;

// Pixels carry alpha in the top byte, while the colours given to fills and lines have none and
// take their alpha as a separate argument.
constexpr std::uint32_t RED = 0xFFFF0000, CLEAR = 0x00000000;

std::shared_ptr<BitmapData> render(const Shape& shape, int size = 100) {
    auto image = BitmapData::create(size, size, true, 0);
    image->draw(shape);
    return image;
}

struct PrimitiveCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    std::vector<Point> inside;   // red there
    std::vector<Point> outside;  // untouched there
};

TEST(GraphicsTest, EachPrimitiveCoversItsAreaOnly) {
    // Probes sit a pixel or more off straight edges to stay clear of smoothing. The negative size
    // row starts at 40, 60 and runs back to 10, 20, so it must cover the same area as the first
    // row.
    const PrimitiveCase cases[] = {
        {"rect",
         [](Graphics& g) { g.drawRect(10, 20, 30, 40); },
         {{11, 21}, {38, 58}},
         {{8, 30}, {42, 30}, {20, 62}}},
        {"negative-size rect",
         [](Graphics& g) { g.drawRect(40, 60, -30, -40); },
         {{11, 21}, {38, 58}},
         {{42, 30}}},
        // Corner radius 20: the corner pixel is outside, the middle of every edge inside.
        {"round rect",
         [](Graphics& g) { g.drawRoundRect(10, 10, 80, 60, 40); },
         {{50, 11}, {11, 40}, {50, 68}, {88, 40}, {20, 20}},
         {{11, 11}, {88, 68}}},
        {"circle",
         [](Graphics& g) { g.drawCircle(50, 50, 30); },
         {{50, 50}, {50, 22}, {78, 50}},
         {{25, 25}, {80, 80}}},
        {"ellipse",
         [](Graphics& g) { g.drawEllipse(10, 40, 80, 20); },
         {{50, 50}, {12, 50}},
         {{50, 38}, {15, 42}}},
        {"path of lines",
         [](Graphics& g) {
             // The path is left open and the fill closes it. The slanted side is the line x + y =
             // 100, so 60, 15 is inside and 60, 60 outside.
             g.moveTo(10, 10);
             g.lineTo(90, 10);
             g.lineTo(10, 90);
         },
         {{20, 20}, {60, 15}},
         {{80, 80}, {60, 60}}},
        // A quadratic curve bulging down: its chord's middle is filled, the control point not.
        {"curve",
         [](Graphics& g) {
             // Halfway along, the curve is at y = 0.25 * 50 + 0.5 * 90 + 0.25 * 50 = 70, so 60 is
             // filled and 75 is not, although the control point lies at 90.
             g.moveTo(10, 50);
             g.curveTo(50, 90, 90, 50);
         },
         {{50, 60}, {50, 52}},
         {{50, 75}, {50, 45}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        shape.graphics().beginFill(0xFF0000);
        c.draw(shape.graphics());
        shape.graphics().endFill();
        auto image = render(shape);
        for (Point p : c.inside)
            EXPECT_TRUE(pixelNear(*image, int(p.x), int(p.y), RED));
        for (Point p : c.outside)
            EXPECT_TRUE(pixelNear(*image, int(p.x), int(p.y), CLEAR));
    }
}

TEST(GraphicsTest, LinesAreStrokedWithTheirStyleAndAboveTheFill) {
    Shape shape;
    Graphics& g = shape.graphics();
    // A stroke is centred on its path: 6 wide on the edge at y 20 covers 17 to 23. Its inner half
    // lies over the fill, so it is visible only if lines are painted last.
    g.lineStyle(6, 0x0000FF);
    g.beginFill(0xFF0000);
    g.drawRect(20, 20, 60, 60);
    g.endFill();
    g.lineStyle(4, 0x00FF00, 0.5);
    g.moveTo(0, 95);
    g.lineTo(100, 95);
    auto image = render(shape);
    EXPECT_TRUE(pixelNear(*image, 50, 50, RED));
    EXPECT_TRUE(pixelNear(*image, 50, 20, 0xFF0000FF));  // on the outline
    EXPECT_TRUE(pixelNear(*image, 50, 17, 0xFF0000FF));  // half the thickness outside
    EXPECT_TRUE(pixelNear(*image, 50, 95, 0x8000FF00));  // translucent green line
    EXPECT_TRUE(pixelNear(*image, 50, 90, CLEAR));
}

TEST(GraphicsTest, HairlineIsOneDevicePixelAtAnyScale) {
    Shape shape;
    shape.graphics().lineStyle(0, 0xFF0000);
    // Scaled by 2, y becomes 20.5, the middle of pixel row 20, so a line one pixel thick fills
    // that row alone instead of being shared between two.
    shape.graphics().moveTo(0, 10.25);
    shape.graphics().lineTo(50, 10.25);
    auto image = BitmapData::create(100, 100, true, 0);
    image->draw(shape, Matrix::scaling(2, 2));
    // At scale 2 the line covers the pixel row 20 and stays one pixel thick.
    EXPECT_TRUE(pixelNear(*image, 50, 20, RED));
    EXPECT_EQ(image->getPixel32(50, 18) >> 24, 0u);
    EXPECT_EQ(image->getPixel32(50, 22) >> 24, 0u);
}

TEST(GraphicsTest, GradientRunsAlongItsAngle) {
    Shape shape;
    shape.graphics().beginGradientFill(0xFF0000, 1, 0x0000FF, 1, 90);
    shape.graphics().drawRect(0, 0, 100, 100);
    auto image = render(shape);
    EXPECT_TRUE(pixelNear(*image, 50, 1, 0xFFFD0002, 6));
    EXPECT_TRUE(pixelNear(*image, 50, 98, 0xFF0200FD, 6));
    // At 90 degrees the colour changes from top to bottom only, so halfway down both sides show
    // the same even mix.
    EXPECT_TRUE(pixelNear(*image, 3, 50, 0xFF800080, 6));
    EXPECT_TRUE(pixelNear(*image, 97, 50, 0xFF800080, 6));
}

TEST(GraphicsTest, FillsUseEvenOddSoInnerShapesCutHoles) {
    Shape shape;
    shape.graphics().beginFill(0xFF0000);
    shape.graphics().drawCircle(50, 50, 40);
    // Both circles belong to one fill, since no new one is begun between them. The centre is
    // inside two outlines and stays empty; 50, 80 is 30 from the centre, inside the outer one
    // only.
    shape.graphics().drawCircle(50, 50, 20);
    auto image = render(shape);
    EXPECT_TRUE(pixelNear(*image, 50, 50, CLEAR));
    EXPECT_TRUE(pixelNear(*image, 50, 80, RED));
    EXPECT_FALSE(shape.graphics().hitTest({50, 50}));
    EXPECT_TRUE(shape.graphics().hitTest({50, 80}));
}

TEST(GraphicsTest, BoundsIncludeStrokesAndHitTestFollowsTheShape) {
    Graphics g;
    EXPECT_TRUE(g.bounds().isEmpty());
    g.lineStyle(10, 0);
    g.beginFill(0xFF0000);
    g.drawCircle(50, 50, 20);
    g.endFill();
    Rect b = g.bounds();
    // Half of the line's 10 lies outside the radius of 20, so the bounds start at 50 - 25 = 25 and
    // are 50 wide.
    EXPECT_NEAR(b.x, 25, 0.01);
    EXPECT_NEAR(b.width, 50, 0.01);
    EXPECT_TRUE(g.hitTest({50, 50}));
    // The point is 23 from the centre, past the fill's 20 but within the stroke's 25.
    EXPECT_TRUE(g.hitTest({50, 27}));          // on the stroke
    EXPECT_FALSE(g.hitTest({50, 27}, false));  // strokes not counted
    EXPECT_FALSE(g.hitTest({27, 27}));         // inside the bounds, outside the circle
    EXPECT_FALSE(g.hitTest({NAN, 50}));
}

TEST(GraphicsTest, PaintedAreasAreThePathsThatPaintOneByOne) {
    Graphics g;
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, 640, 1136);  // a transparent cover
    EXPECT_TRUE(g.paintsNothing());
    std::vector<Rect> areas;
    g.paintedAreas(areas);
    EXPECT_TRUE(areas.empty());
    g.beginFill(0xCEDE00);
    g.drawRect(318, 224, 4, 12);
    g.endFill();
    // Beginning a fill again starts a separate path even in the same colour, so the two rectangles
    // are reported one by one and not as one tall area.
    g.beginFill(0xCEDE00);
    g.drawRect(318, 500, 4, 12);
    g.endFill();
    g.lineStyle(2, 0xFFFFFF, 0);  // an invisible line
    g.moveTo(0, 0);
    g.lineTo(10, 10);
    EXPECT_FALSE(g.paintsNothing());
    areas.clear();
    g.paintedAreas(areas);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0], (Rect{318, 224, 4, 12}));
    EXPECT_EQ(areas[1], (Rect{318, 500, 4, 12}));
}

TEST(GraphicsTest, NonFiniteCommandsAreIgnoredAndClearEmpties) {
    Graphics g;
    g.beginFill(0xFF0000);
    g.drawRect(NAN, 0, 10, 10);
    g.drawCircle(0, 0, INFINITY);
    g.lineTo(INFINITY, 3);
    g.drawRect(0, 0, 0, 10);
    // Only the fill itself was recorded. Commands with non-finite numbers or no width are dropped
    // as they come in, so they cannot spoil the bounds of the valid rectangle that follows.
    EXPECT_EQ(g.commands().size(), 1u);
    EXPECT_TRUE(g.bounds().isEmpty());
    g.drawRect(0, 0, 10, 10);
    EXPECT_FALSE(g.bounds().isEmpty());
    g.clear();
    EXPECT_TRUE(g.isEmpty());
    EXPECT_TRUE(g.bounds().isEmpty());
}

}  // namespace
}  // namespace platform
