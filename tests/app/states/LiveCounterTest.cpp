#include "app/states/LiveCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/time/Scheduler.h"

namespace {

class LiveCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    // One repetition by the rule: a rise above 0.1 g, then a fall below 0.
    void repetition(platform::InjectedAccelerometer& source) {
        source.pushZ(0.5);
        _scheduler.advance(100);
        source.pushZ(-0.5);
        _scheduler.advance(100);
    }

    platform::Scheduler& _scheduler = platform::Scheduler::instance();
    std::shared_ptr<platform::InjectedAccelerometer> _source =
        std::make_shared<platform::InjectedAccelerometer>();
    std::shared_ptr<platform::TextField> _tiempo = std::make_shared<platform::TextField>();
    std::vector<std::int32_t> _counts;

    void wire(LiveCounter& counter) {
        counter.setTimeText(_tiempo);
        counter.setOnCount([this](std::int32_t count) { _counts.push_back(count); });
        counter.listen(_source);
    }
};

// The training screen's way: the first repetition starts the clock and is reported as a count of 0.
TEST_F(LiveCounterTest, TheRepetitionThatStartsTheClockIsNotCounted) {
    LiveCounter counter(LiveCounter::ClockStart::FIRST_REPETITION);
    wire(counter);
    _source->pushZ(0.5);
    _scheduler.advance(3000);
    EXPECT_FALSE(counter.clockRunning());
    repetition(*_source);  // the fall of the first rise
    EXPECT_TRUE(counter.clockRunning());
    repetition(*_source);
    repetition(*_source);
    EXPECT_EQ(_counts, (std::vector<std::int32_t>{0, 1, 2}));
    _scheduler.advance(1000);
    EXPECT_EQ(counter.seconds(), 1);
    EXPECT_EQ(_tiempo->text(), "00:00:01");
}

// The routine players' way: the first reading starts the clock and every repetition counts.
TEST_F(LiveCounterTest, TheFirstReadingStartsTheClockAndEveryRepetitionCounts) {
    LiveCounter counter(LiveCounter::ClockStart::FIRST_READING);
    wire(counter);
    _tiempo->setText("artwork");
    _source->pushZ(0);
    EXPECT_TRUE(counter.clockRunning());
    _scheduler.advance(999);
    EXPECT_EQ(_tiempo->text(), "artwork");
    repetition(*_source);
    EXPECT_EQ(_counts, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(_tiempo->text(), "00:00:01");
}

// A source that appears later takes over; the count and the clock go on. Once stopped or dropped,
// neither the readings nor the clock change anything.
TEST_F(LiveCounterTest, MovesToANewSourceAndHearsNothingOnceStopped) {
    auto counter = std::make_unique<LiveCounter>(LiveCounter::ClockStart::FIRST_READING);
    wire(*counter);
    repetition(*_source);
    auto old = _source;
    _source = std::make_shared<platform::InjectedAccelerometer>();
    counter->listen(_source);
    EXPECT_FALSE(old->hasListeners());
    repetition(*old);
    repetition(*_source);
    EXPECT_EQ(counter->count(), 2);
    EXPECT_EQ(counter->source(), _source);

    counter->stop();
    repetition(*_source);
    _scheduler.advance(5000);
    EXPECT_EQ(counter->count(), 2);
    EXPECT_EQ(counter->seconds(), 0);
    EXPECT_FALSE(_source->hasListeners());

    counter->listen(_source);
    counter.reset();
    EXPECT_FALSE(_source->hasListeners());
    repetition(*_source);
    EXPECT_EQ(_counts, (std::vector<std::int32_t>{1, 2}));
}

}  // namespace
