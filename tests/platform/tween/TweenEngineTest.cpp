/*
 * Checks the easing curves by themselves, then the tween engine on the scheduler's virtual clock.
 * A test starts tweens or delayed calls, moves to an absolute time with at(), and reads the
 * shape's properties or the trace of callbacks. Values are mostly compared at times that fall on
 * the grid of sixty frames a second, such as 250 ms for frame 15 and 500 ms for frame 30. Engine
 * and scheduler are both shared instances, so the fixture resets them around each of its tests.
 */
#include "platform/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/time/Scheduler.h"

namespace platform {
namespace {

class TweenEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
        // Comes after the switch to the virtual clock, so that whatever the engine sets up here is
        // set up on virtual time.
        _engine.reset();
    }
    void TearDown() override {
        _engine.reset();
        _scheduler.reset();
    }
    // Advances to an absolute time on the virtual clock.
    void at(std::int64_t ms) { _scheduler.advance(ms - _scheduler.now()); }

    Scheduler& _scheduler = Scheduler::instance();
    TweenEngine& _engine = TweenEngine::instance();
    std::shared_ptr<Shape> _shape = std::make_shared<Shape>();
    std::vector<std::string> _trace;
    void record(const std::string& what) { _trace.push_back(what + "@" + std::to_string(_scheduler.now())); }
};

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    struct Case {
        Ease ease;
        double t, expected;
    };
    // Quadratic in is t squared, and out is its mirror image, 1 - (1 - t)^2. Exponential in is
    // 2^(10(t - 1)), which is 1/32 at 0.5. The in-out curves squeeze one half into each half of
    // the time: at 0.25 the exponential one gives half of 1/32, which is 1/64.
    const Case cases[] = {
        {Ease::LINEAR, 0.3, 0.3},
        {Ease::QUAD_IN, 0.5, 0.25},
        {Ease::QUAD_OUT, 0.5, 0.75},
        {Ease::QUAD_IN_OUT, 0.25, 0.125},
        {Ease::QUAD_IN_OUT, 0.75, 0.875},
        {Ease::EXPO_IN, 0.5, 1.0 / 32},
        {Ease::EXPO_OUT, 0.5, 1 - 1.0 / 32},
        {Ease::EXPO_IN_OUT, 0.25, 1.0 / 64},
        {Ease::EXPO_IN_OUT, 0.75, 1 - 1.0 / 64},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::apply(c.ease, c.t), c.expected, 1e-12) << int(c.ease) << " at " << c.t;
        // The exponential formula alone would give 1/1024 at t = 0, so the exact comparison needs
        // the ends to be treated apart.
        EXPECT_EQ(Easing::apply(c.ease, 0), 0.0) << int(c.ease);
        EXPECT_EQ(Easing::apply(c.ease, 1), 1.0) << int(c.ease);  // exactly, also for the exponentials
        // Times past the end stay at the end, and a NaN counts as the start, so neither can spread
        // into a property.
        EXPECT_EQ(Easing::apply(c.ease, 2), 1.0);
        EXPECT_EQ(Easing::apply(c.ease, std::nan("")), 0.0);
    }
}

TEST_F(TweenEngineTest, DefaultQuadraticEaseOutReachesTheEndAndCompletesOnTheFrameAtItsDuration) {
    // The ease is left at its default. Durations are in seconds, whereas at() takes milliseconds.
    TweenOptions options;
    options.onComplete = [&] { record("done"); };
    ASSERT_NE(_engine.to(_shape, 0.5, {{"x", 100}}, options), 0u);
    at(250);
    EXPECT_DOUBLE_EQ(_shape->x(), 75);  // 1 - (1 - 0.5)^2
    // The last frame before this is number 29, at 483 ms, where x is about 99.9.
    at(499);
    EXPECT_LT(_shape->x(), 100);
    EXPECT_TRUE(_trace.empty());
    at(500);
    EXPECT_EQ(_shape->x(), 100);
    EXPECT_EQ(_trace, (std::vector<std::string>{"done@500"}));
    // Running on for three times the duration must not complete the tween a second time.
    at(2000);
    EXPECT_EQ(_trace.size(), 1u);
    EXPECT_FALSE(_engine.isTweening(_shape.get()));
}

TEST_F(TweenEngineTest, ExponentialSlideAndEveryBuiltInProperty) {
    _shape->setX(320);
    TweenOptions expo;
    expo.ease = Ease::EXPO_OUT;
    _engine.to(_shape, 2, {{"x", 640}}, expo);
    // Runs beside the x tween on the same shape; the two share no property, so neither takes
    // anything from the other.
    _engine.to(_shape, 1, {{"alpha", 0}, {"scaleX", 3}, {"scaleY", 0.5}, {"rotation", 90}, {"y", -40}});
    at(1000);
    // Half way through its two seconds the curve has covered 31/32 of the 320 to go, so x is 630.
    EXPECT_NEAR(_shape->x(), 320 + 320 * (1 - 1.0 / 32), 1e-9);
    EXPECT_EQ(_shape->alpha(), 0);
    EXPECT_EQ(_shape->scaleX(), 3);
    EXPECT_EQ(_shape->scaleY(), 0.5);
    EXPECT_EQ(_shape->rotation(), 90);
    EXPECT_EQ(_shape->y(), -40);
    at(2000);
    EXPECT_EQ(_shape->x(), 640);

    auto box = std::make_shared<Shape>();
    // Width and height are changed by scaling what is drawn, so the shape needs some content
    // first. From 100 by 20, a height of 10 means scaleY 0.5.
    box->graphics().beginFill(0xFFFFFF);
    box->graphics().drawRect(0, 0, 100, 20);
    _engine.to(box, 0.5, {{"width", 300}, {"height", 10}});
    at(2500);
    EXPECT_NEAR(box->width(), 300, 1e-9);
    EXPECT_NEAR(box->scaleY(), 0.5, 1e-9);
}

TEST_F(TweenEngineTest, DelayedTweenReadsItsStartValuesWhenItStarts) {
    _shape->setAlpha(0);
    TweenOptions options;
    options.delay = 0.25;
    options.onComplete = [&] { record("shown"); };
    // Starts at 250 ms and lasts a second, hence the completion at 1250.
    _engine.to(_shape, 1, {{"alpha", 1}}, options);
    at(200);
    _shape->setAlpha(0.2);  // changed during the delay: the tween starts from here
    at(250);
    EXPECT_DOUBLE_EQ(_shape->alpha(), 0.2);
    at(750);
    // Half the duration after the start, the default curve has covered 0.75 of the remaining 0.8,
    // so alpha is 0.8.
    EXPECT_NEAR(_shape->alpha(), 0.2 + 0.8 * 0.75, 1e-12);
    at(1250);
    EXPECT_EQ(_shape->alpha(), 1);
    EXPECT_EQ(_trace, (std::vector<std::string>{"shown@1250"}));
}

TEST_F(TweenEngineTest, NewerTweenTakesOverAPropertyWhenItStartsAndTheOlderOneEndsWithoutCompletion) {
    TweenOptions first;
    first.ease = Ease::LINEAR;
    first.onComplete = [&] { record("first"); };
    _engine.to(_shape, 1, {{"x", 100}}, first);
    TweenOptions both = first;
    both.onComplete = [&] { record("both"); };
    // Moves two properties, so that it can lose y to the later tween and still carry on with
    // alpha.
    _engine.to(_shape, 1, {{"y", 100}, {"alpha", 0}}, both);

    TweenOptions later;
    later.ease = Ease::LINEAR;
    later.delay = 0.5;  // made now, starts at 500 ms: until then the first tween keeps x
    later.onComplete = [&] { record("later"); };
    _engine.to(_shape, 0.5, {{"x", -100}, {"y", 0}}, later);
    at(250);
    EXPECT_DOUBLE_EQ(_shape->x(), 25);
    at(500);  // "later" starts from x 50, y 50
    at(750);
    // Half way from 50 to -100 is -25, and y is half way from 50 to 0. Had the start values been
    // read when the tween was made, x would be -50 here.
    EXPECT_DOUBLE_EQ(_shape->x(), -25);
    EXPECT_DOUBLE_EQ(_shape->y(), 25);
    EXPECT_DOUBLE_EQ(_shape->alpha(), 0.25);  // not taken over: still moved by "both"
    at(1000);
    EXPECT_EQ(_shape->x(), -100);
    EXPECT_EQ(_shape->y(), 0);
    EXPECT_EQ(_shape->alpha(), 0);
    // "first" lost its only property; "both" kept alpha and completes.
    EXPECT_EQ(_trace, (std::vector<std::string>{"both@1000", "later@1000"}));
}

TEST_F(TweenEngineTest, KillTweensOfStopsTweensAndOwnedCallsWithoutCompletions) {
    auto other = std::make_shared<Shape>();
    TweenOptions options;
    options.onComplete = [&] { record("shape"); };
    _engine.to(_shape, 1, {{"x", 100}}, options);
    _engine.to(_shape, 1, {{"alpha", 0}}, options);
    // The last argument is the owner. killTweensOf() cancels calls by owner just as it stops
    // tweens by target.
    _engine.delayedCall(
        0.5, [&] { record("call"); }, _shape);
    TweenOptions otherOptions;
    otherOptions.onComplete = [&] { record("other"); };
    _engine.to(other, 1, {{"x", 100}}, otherOptions);
    at(500);
    double stoppedAt = _shape->x();
    EXPECT_EQ(_engine.killTweensOf(_shape.get()), 2);  // the call at 500 ms has already run
    at(1500);
    EXPECT_EQ(_shape->x(), stoppedAt);
    // Tweens of another shape are left alone and complete as usual.
    EXPECT_EQ(other->x(), 100);
    EXPECT_EQ(_trace, (std::vector<std::string>{"call@500", "other@1000"}));

    _engine.delayedCall(
        0.5, [&] { record("cancelled"); }, _shape);
    // Made at 1500 ms and due at 2000, the call is still pending and counts as one stopped item.
    EXPECT_EQ(_engine.killTweensOf(_shape.get()), 1);
    at(3000);
    EXPECT_EQ(_trace.size(), 2u);
}

TEST_F(TweenEngineTest, DelayedCallsRunAtTheirExactTime) {
    // Made in a different order than they are due, so the trace shows that time decides.
    _engine.delayedCall(2, [&] { record("route"); });
    auto id = _engine.delayedCall(0.5, [&] { record("frame1"); });
    _engine.delayedCall(0.033, [&] { record("soon"); });
    // An id counts as active until its call has run.
    EXPECT_TRUE(_engine.isActive(id));
    at(3000);
    EXPECT_EQ(_trace, (std::vector<std::string>{"soon@33", "frame1@500", "route@2000"}));
    EXPECT_FALSE(_engine.isActive(id));
}

TEST_F(TweenEngineTest, DestroyedTargetsAndOwnersAreNeverCalledInto) {
    auto doomed = std::make_shared<Shape>();
    TweenOptions options;
    options.onComplete = [&] { record("tween"); };
    _engine.to(doomed, 0.5, {{"x", 10}}, options);
    _engine.delayedCall(
        0.5, [&] { record("call"); }, doomed);
    at(100);
    // Drops the test's only reference while the tween and the call are pending. An engine holding
    // the shape by a shared pointer would keep it alive, and both callbacks would turn up in the
    // trace.
    doomed.reset();
    at(1000);
    EXPECT_TRUE(_trace.empty());
    EXPECT_EQ(_engine.activeCount(), 0u);
}

TEST_F(TweenEngineTest, CallbacksMayKillTweensAndChainNewOnes) {
    auto killer = std::make_shared<Shape>();
    TweenOptions kill;
    // Kills tweens from inside the engine's own pass over them, so its list has to bear changes
    // while it is being walked.
    kill.onUpdate = [&] {
        _engine.killTweensOf(killer.get());  // itself
        _engine.killTweensOf(_shape.get());  // a tween later in the same pass
    };
    kill.onComplete = [&] { record("killer"); };
    // Started before the tween of _shape, so its update comes first and can stop the other before
    // it has moved.
    _engine.to(killer, 1, {{"y", 10}}, kill);
    _engine.to(_shape, 1, {{"x", 100}});
    at(100);
    // The value is set before onUpdate is called, so the killer's own first step has taken effect.
    EXPECT_GT(killer->y(), 0);
    EXPECT_EQ(_shape->x(), 0);  // killed before its turn: never advanced
    EXPECT_EQ(_engine.activeCount(), 0u);

    TweenOptions second;
    second.ease = Ease::LINEAR;
    // Filled in before the first tween runs, as the callback below reads this object by reference
    // when it starts the follow-up.
    second.onComplete = [&] { record("second"); };
    TweenOptions first;
    first.ease = Ease::LINEAR;
    first.onComplete = [&] {
        record("first");
        _engine.to(_shape, 0.5, {{"x", 0}}, second);
    };
    // Made at 100 ms, so it ends at 600; the follow-up begins there, from x 100, and ends at 1100.
    _engine.to(_shape, 0.5, {{"x", 100}}, first);
    at(600);
    EXPECT_EQ(_shape->x(), 100);
    at(1100);
    EXPECT_EQ(_shape->x(), 0);
    EXPECT_EQ(_trace, (std::vector<std::string>{"first@600", "second@1100"}));
}

TEST_F(TweenEngineTest, BadArgumentsStartNothing) {
    const double nan = std::nan("");
    EXPECT_EQ(_engine.to(nullptr, 1, {{"x", 1}}), 0u);
    EXPECT_EQ(_engine.to(_shape, 1, {{"depth", 1}}), 0u);
    // One unknown name refuses the whole tween: x must not move either, as the last check of this
    // test confirms.
    EXPECT_EQ(_engine.to(_shape, 1, {{"x", 1}, {"nope", 1}}), 0u);
    EXPECT_EQ(_engine.to(_shape, -1, {{"x", 1}}), 0u);
    EXPECT_EQ(_engine.to(_shape, nan, {{"x", 1}}), 0u);
    EXPECT_EQ(_engine.to(_shape, 1, {{"x", nan}}), 0u);
    // A tween without properties would have nothing to do and is refused as well.
    EXPECT_EQ(_engine.to(_shape, 1, {}), 0u);
    TweenOptions negative;
    negative.delay = -1;
    EXPECT_EQ(_engine.to(_shape, 1, {{"x", 1}}, negative), 0u);
    EXPECT_EQ(_engine.delayedCall(nan, [] {}), 0u);
    EXPECT_EQ(_engine.delayedCall(1, nullptr), 0u);
    EXPECT_EQ(_engine.activeCount(), 0u);
    at(2000);
    EXPECT_EQ(_shape->x(), 0);
}

TEST_F(TweenEngineTest, RegisteredPropertiesTweenLikeBuiltInOnes) {
    double percent = 0;
    EXPECT_EQ(_engine.to(_shape, 1, {{"percent", 100}}), 0u);  // not yet registered
    // The getter supplies the start value and the setter receives each step. Both refer to
    // percent, which must therefore live as long as tweens can use it.
    ASSERT_TRUE(_engine.registerProperty(
        _shape, "percent", [&] { return percent; }, [&](double v) { percent = v; }));
    TweenOptions linear;
    linear.ease = Ease::LINEAR;
    ASSERT_NE(_engine.to(_shape, 1, {{"percent", 100}}, linear), 0u);
    at(500);
    EXPECT_DOUBLE_EQ(percent, 50);
    at(1000);
    EXPECT_EQ(percent, 100);
    // The registration is the object's own: another shape does not have it.
    EXPECT_EQ(_engine.to(std::make_shared<Shape>(), 1, {{"percent", 1}}), 0u);
}

}  // namespace
}  // namespace platform
