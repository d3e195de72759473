/*
 * Checks the geometry of a display object: its bounds in different coordinate spaces, size and
 * scale, rotation, alpha, hit tests and masks. Expected numbers follow from chaining each object's
 * transform up to the parent whose space is asked for. Setters report refusal by returning false
 * and must then change nothing, whereas finite but unusual angles and alphas are brought into
 * range. The fixtures are boxes and discs of known size, so each result can be worked out by hand.
 */
#include "platform/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/display/DisplayContainer.h"
#include "platform/display/TestBox.h"

using namespace platform;
using platform::test::box;
using platform::test::TestDisc;

namespace {

// Rotation goes through sine and cosine, which leave tiny rounding errors, so exact comparison
// would fail at 90°.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

}  // namespace

TEST(DisplayObjectTest, BoundsInEachSpace) {
    // top (at 100, 50, scale 2) > inner (at 10, 0, rotated 90°) > leaf (box 0,0 20×10 at 5, 5)
    auto top = std::make_shared<DisplayContainer>();
    auto inner = std::make_shared<DisplayContainer>();
    auto leaf = box(0, 0, 20, 10);
    top->setPosition(100, 50);
    top->setScaleX(2);
    top->setScaleY(2);
    inner->setPosition(10, 0);
    inner->setRotation(90);
    leaf->setPosition(5, 5);
    top->addChild(inner);
    inner->addChild(leaf);

    expectRect(leaf->getBounds(nullptr), 0, 0, 20, 10);
    expectRect(leaf->getBounds(leaf.get()), 0, 0, 20, 10);
    expectRect(leaf->getBounds(inner.get()), 5, 5, 20, 10);
    // Rotating 90° clockwise maps (x, y) to (-y, x).
    expectRect(leaf->getBounds(top.get()), 10 - 15, 5, 10, 20);
    // The leaf spans 5 to 25 by 5 to 15 inside inner. Turned, that is -15 to -5 by 5 to 25, and
    // the offset of 10 gives -5 to 5 across. The container's bounds are simply those of its only
    // child.
    expectRect(inner->getBounds(top.get()), -5, 5, 10, 20);
    expectRect(top->getBounds(nullptr), -5, 5, 10, 20);
    // Width and height are measured in the parent's space, after the object's own rotation and
    // scale, so the 20 × 10 box counts as 10 wide and 20 high here.
    EXPECT_NEAR(inner->width(), 10, 1e-9);
    EXPECT_NEAR(inner->height(), 20, 1e-9);
    EXPECT_NEAR(top->width(), 20, 1e-9);
    // In the top's parent space (none: global) the scale and offset apply.
    Point corner = leaf->localToGlobal({0, 0});
    // The leaf's origin is (5, 5) in inner, (-5, 5) after the turn and (5, 5) in top once 10 is
    // added. Doubling it and adding (100, 50) gives (110, 60).
    EXPECT_NEAR(corner.x, 100 + 2 * (10 - 5), 1e-9);
    EXPECT_NEAR(corner.y, 50 + 2 * 5, 1e-9);
    Point back = leaf->globalToLocal(corner);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // An object that draws nothing has empty bounds and no size.
    auto empty = std::make_shared<DisplayContainer>();
    EXPECT_TRUE(empty->getBounds(nullptr).isEmpty());
    EXPECT_EQ(empty->width(), 0);
    // No scale can give a width to something that has none, so the call is refused.
    EXPECT_FALSE(empty->setWidth(10));
}

TEST(DisplayObjectTest, SettingTheSizeChangesTheScale) {
    auto leaf = box(0, 0, 20, 10);
    ASSERT_TRUE(leaf->setWidth(60));
    EXPECT_DOUBLE_EQ(leaf->scaleX(), 3);
    EXPECT_DOUBLE_EQ(leaf->width(), 60);
    leaf->setScaleY(-1);  // a flipped object keeps its flip
    ASSERT_TRUE(leaf->setHeight(5));
    // The new scale is 5 / 10 = 0.5 and takes over the sign of the old one.
    EXPECT_DOUBLE_EQ(leaf->scaleY(), -0.5);
    ASSERT_TRUE(leaf->setWidth(0));
    EXPECT_DOUBLE_EQ(leaf->width(), 0);
    ASSERT_TRUE(leaf->setWidth(40));  // from a scale of 0 back to a size
    // The scale comes from the unscaled width, 40 / 20 = 2. Working from the current width would
    // divide by 0 here.
    EXPECT_DOUBLE_EQ(leaf->scaleX(), 2);
}

TEST(DisplayObjectTest, NonFiniteOrNegativeValuesAreRefusedAndChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto leaf = box(0, 0, 20, 10);
    leaf->setPosition(3, 4);
    leaf->setScaleX(2);
    leaf->setRotation(30);
    leaf->setAlpha(0.5);
    using Setter = std::function<bool(DisplayObject&)>;
    const Setter setters[] = {
        [&](DisplayObject& o) { return o.setX(nan); },
        [&](DisplayObject& o) { return o.setY(inf); },
        [&](DisplayObject& o) { return o.setPosition(1, nan); },
        [&](DisplayObject& o) { return o.setScaleX(-inf); },
        [&](DisplayObject& o) { return o.setScaleY(nan); },
        [&](DisplayObject& o) { return o.setRotation(inf); },
        [&](DisplayObject& o) { return o.setAlpha(nan); },
        [&](DisplayObject& o) { return o.setWidth(nan); },
        [&](DisplayObject& o) { return o.setWidth(-1); },
        [&](DisplayObject& o) { return o.setHeight(inf); },
    };
    // Every property is read after each refused call, so a half-finished change is caught:
    // setPosition(1, nan) must not leave x at 1.
    for (const auto& set : setters) {
        EXPECT_FALSE(set(*leaf));
        EXPECT_EQ(leaf->x(), 3);
        EXPECT_EQ(leaf->y(), 4);
        EXPECT_EQ(leaf->scaleX(), 2);
        EXPECT_EQ(leaf->scaleY(), 1);
        EXPECT_EQ(leaf->rotation(), 30);
        EXPECT_EQ(leaf->alpha(), 0.5);
    }
    EXPECT_FALSE(leaf->hitTestPoint(nan, 5));
    EXPECT_FALSE(leaf->hitTestPoint(5, inf, true));
}

TEST(DisplayObjectTest, RotationIsNormalisedAndAlphaClamped) {
    auto leaf = box(0, 0);
    // Angles are kept above -180 and up to 180 inclusive, which is why -180 becomes 180. For the
    // others whole turns are added or taken away: 270 - 360 = -90 and 725 - 720 = 5.
    const std::pair<double, double> rotations[] = {{0, 0},     {180, 180},  {-180, 180}, {270, -90},
                                                   {540, 180}, {-450, -90}, {725, 5}};
    for (auto [given, expected] : rotations) {
        ASSERT_TRUE(leaf->setRotation(given));
        EXPECT_NEAR(leaf->rotation(), expected, 1e-9) << given;
    }
    // A finite alpha outside 0 to 1 is accepted and clamped, unlike NaN, which is refused.
    leaf->setAlpha(1.5);
    EXPECT_EQ(leaf->alpha(), 1);
    leaf->setAlpha(-2);
    EXPECT_EQ(leaf->alpha(), 0);
}

TEST(DisplayObjectTest, HitTestByBoundsOrByShape) {
    auto parent = std::make_shared<DisplayContainer>();
    auto disc = std::make_shared<TestDisc>(10);
    disc->setPosition(50, 50);
    parent->addChild(disc);
    // The corner of the disc's square is inside the bounds but off the disc.
    EXPECT_TRUE(disc->hitTestPoint(42, 42, false));
    // The point lies 8 off the centre in both directions, about 11.3 in all, which is more than
    // the radius of 10.
    EXPECT_FALSE(disc->hitTestPoint(42, 42, true));
    // The parent draws nothing itself, so a hit by shape has to come from its child: (50, 58) is 8
    // from the centre. Below, x = 61 is just past the bounds, which end at 60.
    EXPECT_TRUE(parent->hitTestPoint(50, 58, true));
    EXPECT_FALSE(parent->hitTestPoint(61, 50, false));
    // Hidden children are not hit by shape.
    disc->setVisible(false);
    EXPECT_FALSE(parent->hitTestPoint(50, 50, true));
}

TEST(DisplayObjectTest, MaskClipsBoundsAndHits) {
    auto parent = std::make_shared<DisplayContainer>();
    auto content = box(0, 0, 100, 100);
    auto mask = box(0, 0, 30, 30);
    mask->setPosition(50, 50);
    parent->addChild(content);
    parent->addChild(mask);  // a mask in the tree is placed by its own place there
    ASSERT_TRUE(content->setMask(mask));
    // The content covers 0 to 100 and the mask 50 to 80, so only the 30 × 30 overlap counts as
    // bounds. A point such as (10, 10) is on the content but can't be hit.
    expectRect(content->getBounds(parent.get()), 50, 50, 30, 30);
    EXPECT_TRUE(content->hitTestPoint(60, 60, true));
    EXPECT_FALSE(content->hitTestPoint(10, 10, true));

    // A detached mask is placed like a sibling of the masked object.
    parent->removeChild(mask.get());
    // Moving the content tells the two placements apart. If the detached mask followed the
    // content, its bounds would start at 60 instead of 50.
    content->setPosition(10, 0);
    expectRect(content->getBounds(parent.get()), 50, 50, 30, 30);
    // No object masks itself or an ancestor.
    EXPECT_FALSE(content->setMask(content));
    EXPECT_FALSE(content->setMask(parent));
    // A refused mask leaves the earlier one in force; only passing null takes it off.
    EXPECT_EQ(content->mask(), mask);
    ASSERT_TRUE(content->setMask(nullptr));
    expectRect(content->getBounds(parent.get()), 10, 0, 100, 100);
}

TEST(DisplayObjectTest, AConversionThatCannotBeInvertedGivesNonFinitePoints) {
    auto leaf = box(0, 0);
    leaf->setScaleX(0);
    // A scale of 0 squeezes all x values together, so no single local point matches. Callers have
    // to check isFinite before they use the result.
    EXPECT_FALSE(leaf->globalToLocal({1, 1}).isFinite());
    EXPECT_FALSE(leaf->localToGlobal({std::nan(""), 0}).isFinite());
}
