/*
 * Checks the source that turns holding the space key into a tilt of the phone. The fixture's
 * listener keeps each reading and also feeds a RepetitionCounter, so tests can look at single
 * values and at what the app would count. Readings come at a fixed interval of the virtual clock
 * while someone listens.
 */
#include "platform/sensors/KeyboardTiltAccelerometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sensors/RepetitionCounter.h"

namespace platform {
namespace {

class KeyboardTiltAccelerometerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
        // The clock is switched first, because readings start to be timed once there is a
        // listener.
        _source.addListener([this](const AccelerometerReading& r) {
            _readings.push_back(r);
            _counter(r);
        });
    }
    void TearDown() override { _scheduler.reset(); }

    // handleKey returns true for a key it uses. The key is up again afterwards, and the caller
    // must advance further to let the tilt fall back.
    void holdFor(std::int64_t ms) {
        EXPECT_TRUE(_source.handleKey(KeyboardTiltAccelerometer::SPACE_KEY, true));
        _scheduler.advance(ms);
        EXPECT_TRUE(_source.handleKey(KeyboardTiltAccelerometer::SPACE_KEY, false));
    }

    Scheduler& _scheduler = Scheduler::instance();
    KeyboardTiltAccelerometer _source;
    std::vector<AccelerometerReading> _readings;
    RepetitionCounter _counter;
};

TEST_F(KeyboardTiltAccelerometerTest, EachPressAndReleaseIsOneRepetitionAtTheDefaultRate) {
    _scheduler.advance(200);
    for (int i = 0; i < 3; ++i) {
        holdFor(300);
        _scheduler.advance(300);
    }
    EXPECT_EQ(_counter.count, 3);
    // 200 + 3 * 600 is 2000 ms, which at 20 ms makes 100 readings.
    ASSERT_EQ(_readings.size(), std::size_t((200 + 3 * 600) / Accelerometer::DEFAULT_INTERVAL_MS));
    for (std::size_t i = 0; i < _readings.size(); ++i) {
        const auto& r = _readings[i];
        // The first reading comes one interval after listening began, at 20 and not at 0.
        EXPECT_EQ(r.timeMs, std::int64_t(i + 1) * Accelerometer::DEFAULT_INTERVAL_MS);
        EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z, 1.0, 1e-9);  // gravity only, the phone at rest
        // The limits leave room on both sides of the counter's thresholds, 0.1 and 0. They are 0.6
        // apart, and a fifth of that is the 0.12 used below.
        EXPECT_GT(r.z, -0.2);
        EXPECT_LT(r.z, 0.4);
    }
    // z changes smoothly: no jump of more than a fifth of the swing between readings.
    for (std::size_t i = 1; i < _readings.size(); ++i) {
        EXPECT_LT(std::abs(_readings[i].z - _readings[i - 1].z), 0.12);
    }
}

TEST_F(KeyboardTiltAccelerometerTest, ATapTooShortToTiltCountsNothing) {
    // 20 ms is a single interval, too little for z to rise above the 0.1 that the counter waits
    // for.
    holdFor(20);
    _scheduler.advance(500);
    EXPECT_EQ(_counter.count, 0);
    EXPECT_FALSE(_source.handleKey(65, true));  // other keys are not the tilt key
    EXPECT_FALSE(_source.isHeld());
}

TEST_F(KeyboardTiltAccelerometerTest, FollowsAChangedIntervalAndStopsWithoutListeners) {
    ASSERT_TRUE(_source.setRequestedUpdateInterval(50));
    // A refused interval leaves the earlier one in force: 200 ms still give readings at 50, 100,
    // 150 and 200.
    EXPECT_FALSE(_source.setRequestedUpdateInterval(0));
    _scheduler.advance(200);
    ASSERT_EQ(_readings.size(), 4u);
    EXPECT_EQ(_readings[0].timeMs, 50);
    EXPECT_EQ(_readings[3].timeMs, 200);
}

// Uses its own source, since the fixture's listener stays to the end. If readings went on after
// the removal, the count would reach 10.
TEST(KeyboardTiltStopTest, NoReadingsAfterTheLastListenerLeaves) {
    Scheduler::instance().reset();
    Scheduler::instance().useVirtualClock();
    KeyboardTiltAccelerometer source;
    int count = 0;
    auto id = source.addListener([&](const AccelerometerReading&) { ++count; });
    Scheduler::instance().advance(100);
    EXPECT_EQ(count, 5);
    source.removeListener(id);
    Scheduler::instance().advance(100);
    EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace platform
