/*
 * Drives a SecondsClock by advancing the shared Scheduler's virtual clock, so no test really
 * waits. The scheduler is a singleton, hence the reset before and after each test.
 */
#include "app/states/SecondsClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/time/Scheduler.h"

namespace {

class SecondsClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    platform::Scheduler& _scheduler = platform::Scheduler::instance();
};

// A second after start() the first tick; stop() keeps the count and start() resumes one whole second
// later; starting a running clock changes nothing.
TEST_F(SecondsClockTest, TicksEverySecondAndResumesFromTheSameSecond) {
    std::vector<std::int32_t> ticks;
    SecondsClock clock([&](std::int32_t seconds) { ticks.push_back(seconds); });
    clock.start();
    _scheduler.advance(500);
    clock.start();
    // The time is now 2100 ms, with ticks at 1000 and 2000. Had the second start() begun the
    // second anew, the ticks would fall at 1500 and 2500.
    _scheduler.advance(1600);
    EXPECT_EQ(ticks, (std::vector<std::int32_t>{1, 2}));
    clock.stop();
    EXPECT_FALSE(clock.running());
    _scheduler.advance(5000);
    clock.start();
    // The 100 ms run before stop() don't count towards the next tick.
    _scheduler.advance(999);
    EXPECT_EQ(clock.seconds(), 2);
    _scheduler.advance(1);
    EXPECT_EQ(ticks, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(SecondsClockTest, ADroppedClockStopsTicking) {
    int ticks = 0;
    auto clock = std::make_unique<SecondsClock>([&](std::int32_t) { ++ticks; });
    clock->start();
    _scheduler.advance(1000);
    // Destroying a running clock has to end its ticks without a stop().
    clock.reset();
    _scheduler.advance(5000);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
