/*
 * Drives finger gestures over a strip on a virtual clock and checks where the strip lies during
 * the drag, in the throw after release and at the ends of its range. The fixture builds the strip
 * and the settings; a test may change the settings before it makes its DragScroll, then calls
 * startDrag, continueDrag and release in that order. Scheduler and TweenEngine are shared
 * singletons, so both are reset before and after each test, and a throw progresses when the test
 * advances the clock.
 */
#include "platform/scroll/DragScroll.h"

#include <gtest/gtest.h>

#include "platform/display/DisplayContainer.h"
#include "platform/display/Shape.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenEngine.h"

namespace platform {
namespace {

// A strip 2000 units wide seen through a window 640 wide: x may go from -1360 to 0.
class DragScrollTest : public ::testing::Test {
protected:
    // The drawn rectangle is what gives the strip its size, and the scroll range is derived from
    // that size; an empty shape would leave nothing to scroll.
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
        TweenEngine::instance().reset();
        _strip->graphics().beginFill(0x336699);
        _strip->graphics().drawRect(0, 0, 2000, 300);
        _strip->graphics().endFill();
        _holder->addChild(_strip);
        _settings.axis = DragScroll::Axis::HORIZONTAL;
        _settings.ease = Ease::EXPO_OUT;
        _settings.duration = 0.5;
        // Distance along the axis at which the strip begins to follow; exactly 20 is enough, 19 is
        // not.
        _settings.holdArea = 20;
        _settings.boundsWidth = 640;
        _settings.boundsHeight = 300;
    }
    // Some tests release and end at once, so a movement may still be running here; it must not
    // carry on into the next test.
    void TearDown() override {
        TweenEngine::instance().reset();
        _scheduler.reset();
    }
    // Takes an absolute time: after 228 ms, at(5000) advances by 4772. The time given must not lie
    // before the present one.
    void at(std::int64_t ms) { _scheduler.advance(ms - _scheduler.now()); }
    // A finger moving from x0 to x1 in steps of one frame.
    void swipe(DragScroll& scroll, double x0, double x1, int steps) {
        // The finger is still down when this returns, so the caller chooses when to release.
        // Positions are worked out from both ends rather than summed, so the last step lands on
        // x1: 600 to 200 in 8 steps gives 550, 500 and so on to 200.
        scroll.startDrag(x0, 100);
        for (int i = 1; i <= steps; ++i) {
            _scheduler.advance(16);
            scroll.continueDrag(x0 + (x1 - x0) * i / steps, 100);
        }
    }

    Scheduler& _scheduler = Scheduler::instance();
    std::shared_ptr<DisplayContainer> _holder = std::make_shared<DisplayContainer>();
    std::shared_ptr<Shape> _strip = std::make_shared<Shape>();
    DragScroll::Settings _settings;
};

// The hold distance counts movement along the scroll axis alone, so the 80 units down do not help
// the 19 across. Once it is reached the strip takes up the whole 20 units, not just the excess.
TEST_F(DragScrollTest, FollowsOnlyPastTheHoldDistanceAndOnlyAlongItsAxis) {
    DragScroll scroll(_strip, _settings);
    EXPECT_EQ(scroll.minX(), -1360);
    scroll.startDrag(300, 100);
    scroll.continueDrag(281, 180);  // 19 units across, 80 along the other axis
    EXPECT_EQ(_strip->x(), 0);
    EXPECT_EQ(_strip->y(), 0);
    EXPECT_FALSE(scroll.isMoving());
    scroll.continueDrag(280, 100);
    EXPECT_TRUE(scroll.isMoving());
    EXPECT_EQ(_strip->x(), -20);  // the touched point stays under the finger
    scroll.continueDrag(150, 300);
    EXPECT_EQ(_strip->x(), -150);
    EXPECT_EQ(_strip->y(), 0);
}

TEST_F(DragScrollTest, PastEitherEndFollowsAtHalfTheMovement) {
    DragScroll scroll(_strip, _settings);
    scroll.startDrag(100, 100);
    scroll.continueDrag(160, 100);
    // The strip starts at its right end, so all 60 units lie past it and count half.
    EXPECT_EQ(_strip->x(), 30);
    scroll.release();

    // The second scroll takes the strip where the first left it, at 30, so its range is -1330 to
    // 30. The initial position is a fraction of that range: 1 is the far end.
    DragScroll atEnd(_strip, [&] {
        auto s = _settings;
        s.initialPositionX = 1;
        return s;
    }());
    EXPECT_EQ(atEnd.maxX(), 30);  // the origin is where the strip was when made
    EXPECT_EQ(_strip->x(), 30 - 1360);
    atEnd.startDrag(500, 100);
    atEnd.continueDrag(400, 100);
    // Already at the end, so the 100 units to the left move it by 50, to -1380.
    EXPECT_EQ(_strip->x(), 30 - 1360 - 50);
}

TEST_F(DragScrollTest, HoldToEndsClampsWhileDragging) {
    _settings.holdToEnds = true;
    DragScroll scroll(_strip, _settings);
    scroll.startDrag(100, 100);
    scroll.continueDrag(300, 100);
    EXPECT_EQ(_strip->x(), 0);
}

// The throw carries on leftwards from -400 with 960 units of room. Two equal slices of 50 ms show
// the easing: the second must cover less ground than the first.
TEST_F(DragScrollTest, ReleaseThrowsWithTheFingersSpeedAndStopsInsideTheBounds) {
    DragScroll scroll(_strip, _settings);
    swipe(scroll, 600, 200, 8);  // 400 units in 128 ms: about 3100 units a second
    double released = _strip->x();
    EXPECT_EQ(released, -400);
    scroll.release();
    EXPECT_TRUE(scroll.isThrowing());
    _scheduler.advance(50);
    double early = _strip->x();
    _scheduler.advance(50);
    double later = _strip->x();
    EXPECT_LT(early, released);
    EXPECT_LT(later - early, 0);
    EXPECT_LT(std::abs(later - early), std::abs(early - released));  // slowing down
    at(5000);
    EXPECT_FALSE(scroll.isThrowing());
    EXPECT_LT(_strip->x(), later);
    EXPECT_GE(_strip->x(), scroll.minX());
    double stopped = _strip->x();
    // Another second must change nothing, which shows that the movement has really ended.
    at(6000);
    EXPECT_EQ(_strip->x(), stopped);
}

// 500 units in 32 ms is over 15000 units a second, while only 860 units remain between -500 and
// -1360.
TEST_F(DragScrollTest, AThrowTowardsAnEndStopsAtTheEnd) {
    DragScroll scroll(_strip, _settings);
    swipe(scroll, 600, 100, 2);  // very fast: the throw would overshoot the left end
    scroll.release();
    at(5000);
    EXPECT_EQ(_strip->x(), scroll.minX());
}

// The strip starts at -1360 and the 500 units count half, so it is let go at -1610. The release
// has to start the way back although the finger has no speed.
TEST_F(DragScrollTest, DraggedFarPastTheRightEndComesBackToIt) {
    DragScroll scroll(_strip, [&] {
        auto s = _settings;
        s.initialPositionX = 1;
        return s;
    }());
    scroll.startDrag(600, 100);
    _scheduler.advance(16);
    scroll.continueDrag(100, 100);
    _scheduler.advance(500);  // the finger rests, then lets go: no speed, but past the end
    EXPECT_LT(_strip->x(), scroll.minX());
    scroll.release();
    at(5000);
    EXPECT_EQ(_strip->x(), scroll.minX());  // the strip's right edge meets the window's
}

TEST_F(DragScrollTest, RestingFingerOrTapDoesNotThrow) {
    DragScroll scroll(_strip, _settings);
    swipe(scroll, 600, 300, 4);
    // The rest before letting go makes the earlier movement too old to count as speed.
    _scheduler.advance(300);
    scroll.release();
    EXPECT_FALSE(scroll.isThrowing());
    EXPECT_EQ(_strip->x(), -300);

    // A tap has no movement at all, and must leave the strip where the earlier drag put it.
    scroll.startDrag(400, 100);
    scroll.release();
    EXPECT_FALSE(scroll.isThrowing());
    EXPECT_EQ(_strip->x(), -300);
}

TEST_F(DragScrollTest, NewTouchDuringAThrowStopsItWhereItIs) {
    DragScroll scroll(_strip, _settings);
    swipe(scroll, 600, 200, 8);
    scroll.release();
    _scheduler.advance(50);
    double caught = _strip->x();
    // The touch alone has to end the throw; otherwise the strip would slide on during the wait up
    // to 3000 ms.
    scroll.startDrag(300, 100);
    EXPECT_FALSE(scroll.isThrowing());
    at(3000);
    EXPECT_EQ(_strip->x(), caught);
    scroll.continueDrag(250, 100);
    // The new drag counts from where the strip was caught, not from where the first drag began.
    EXPECT_EQ(_strip->x(), caught - 50);
}

TEST_F(DragScrollTest, ContentNarrowerThanTheWindowStaysPutAndAGoneContentIsHarmless) {
    // With a window wider than the strip both ends of the range fall together at 0.
    _settings.boundsWidth = 3000;
    {
        DragScroll scroll(_strip, _settings);
        swipe(scroll, 600, 100, 4);
        EXPECT_EQ(_strip->x(), 0 - 250);  // past the only end: half the movement
        scroll.release();
        at(5000);
        EXPECT_EQ(_strip->x(), 0);
    }
    auto temporary = std::make_shared<Shape>();
    DragScroll scroll(temporary, _settings);
    // The test gives up its own reference before the gesture, so the three calls below must cope
    // without the content and start no throw.
    temporary.reset();
    scroll.startDrag(10, 10);
    scroll.continueDrag(200, 10);
    scroll.release();
    EXPECT_FALSE(scroll.isThrowing());
}

// The usual set-up: a strip of items masked by the window it is seen through, which clips its
// bounds; the range still spans the whole strip, wherever the window and the strip sit.
TEST_F(DragScrollTest, AStripMaskedByItsWindowScrollsOverItsWholeLength) {
    auto strip = std::make_shared<DisplayContainer>();
    // The two items span 0 to 2000 with a gap between them, so the strip is as long as the one in
    // the fixture.
    for (double x : {0.0, 1800.0}) {
        auto item = std::make_shared<Shape>();
        item->graphics().beginFill(0x336699);
        item->graphics().drawRect(0, 0, 200, 300);
        item->graphics().endFill();
        item->setX(x);
        strip->addChild(item);
    }
    strip->setX(40);
    auto window = std::make_shared<Shape>();
    window->graphics().beginFill(0);
    window->graphics().drawRect(40, 0, 640, 300);
    window->graphics().endFill();
    _holder->addChild(window);
    _holder->addChild(strip);
    ASSERT_TRUE(strip->setMask(window));
    DragScroll scroll(strip, _settings);
    EXPECT_EQ(scroll.maxX(), 40);
    // A range taken from the 640 units the window lets through would have no length, and minX
    // would equal maxX.
    EXPECT_EQ(scroll.minX(), 40 - (2000 - 640));
    scroll.setPosition(1, 0);
    EXPECT_EQ(strip->x(), 40 - 1360);
}

// A strip 300 high in a window of 100 leaves 200 to scroll. The 200 units sideways are ignored,
// and the 30 upwards exceed the hold distance.
TEST_F(DragScrollTest, VerticalScrolling) {
    _settings.axis = DragScroll::Axis::VERTICAL;
    _settings.boundsHeight = 100;
    DragScroll scroll(_strip, _settings);
    EXPECT_EQ(scroll.minY(), -200);
    scroll.startDrag(100, 100);
    scroll.continueDrag(300, 70);
    EXPECT_EQ(_strip->x(), 0);
    EXPECT_EQ(_strip->y(), -30);
}

}  // namespace
}  // namespace platform
