/*
 * Checks that a recording is replayed through the listener interface with the gaps it was recorded
 * with. The replay starts when the first listener is added, gives readings the scheduler's time,
 * and stops and rewinds when the last listener leaves. The last test runs the sample recordings
 * through a RepetitionCounter to see that they hold the repetitions they are named for.
 */
#include "platform/sensors/RecordedAccelerometer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sensors/RepetitionCounter.h"

namespace platform {
namespace {

class RecordedAccelerometerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    static AccelerometerRecording parsed(const std::string& text) {
        AccelerometerRecording recording;
        // Only EXPECT can be used here, as ASSERT needs a function that returns void.
        EXPECT_TRUE(recording.parse(text)) << recording.error();
        return recording;
    }

    Scheduler& _scheduler = Scheduler::instance();
};

TEST_F(RecordedAccelerometerTest, ReplaysWithItsOwnTimingFromTheFirstListener) {
    RecordedAccelerometer source(parsed("0,0,1,0.0\n30,0,1,0.2\n30,0,1,0.3\n95,0,1,-0.1\n"));
    _scheduler.advance(100);  // nothing runs before someone listens
    std::vector<std::pair<std::int64_t, double>> seen;
    auto id = source.addListener([&](const AccelerometerReading& r) {
        EXPECT_EQ(r.timeMs, _scheduler.now());
        seen.emplace_back(r.timeMs, r.z);
    });
    _scheduler.advance(200);
    // Times are shifted by the 100 ms that passed before listening: 0, 30, 30 and 95 become 100,
    // 130, 130 and 195. Readings with equal times come in recorded order.
    std::vector<std::pair<std::int64_t, double>> expected{{100, 0.0}, {130, 0.2}, {130, 0.3}, {195, -0.1}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(source.isFinished());

    // Removing the last listener rewinds; listening again starts over.
    source.removeListener(id);
    seen.clear();
    source.addListener([&](const AccelerometerReading& r) { seen.emplace_back(r.timeMs, r.z); });
    // The clock stands at 300, so 40 ms reach the readings at 330 but not the last one, due at
    // 395.
    _scheduler.advance(40);
    expected = {{300, 0.0}, {330, 0.2}, {330, 0.3}};
    EXPECT_EQ(seen, expected);
}

TEST_F(RecordedAccelerometerTest, StopsWhenTheLastListenerLeavesDuringAReading) {
    RecordedAccelerometer source(parsed("0,0,1,0\n10,0,1,0.5\n20,0,1,-0.5\n"));
    int calls = 0;
    Accelerometer::ListenerId id = 0;
    // The listener removes itself while it is being called. Its id is set by then, since readings
    // arrive only when the clock advances.
    id = source.addListener([&](const AccelerometerReading&) {
        if (++calls == 2) {
            source.removeListener(id);
        }
    });
    _scheduler.advance(100);
    EXPECT_EQ(calls, 2);
}

TEST_F(RecordedAccelerometerTest, LoopsOneIntervalAfterTheLastReading) {
    RecordedAccelerometer source(parsed("0,0,1,0.5\n40,0,1,-0.5\n"), true);
    std::vector<std::int64_t> times;
    source.addListener([&](const AccelerometerReading& r) { times.push_back(r.timeMs); });
    _scheduler.advance(130);
    // The last reading is at 40, so the next pass starts one interval of 20 later, at 60, and the
    // third at 120. Its second reading, due at 160, lies beyond the 130 ms.
    std::vector<std::int64_t> expected{0, 40, 60, 100, 120};
    EXPECT_EQ(times, expected);
}

TEST_F(RecordedAccelerometerTest, SampleRecordingsHoldTheirRepetitions) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string dir = std::string(source) + "/assets/recordings/";
    struct Case {
        const char* file;
        int repetitions;
    };
    for (const Case& c : {Case{"ten-repetitions.txt", 10}, Case{"three-quick-repetitions.txt", 3}}) {
        AccelerometerRecording recording;
        ASSERT_TRUE(recording.load(dir + c.file)) << recording.error();
        // The recording is passed without being moved, because its length and its number of
        // readings are needed below.
        RecordedAccelerometer source(recording);
        RepetitionCounter counter;
        int readings = 0;
        auto id = source.addListener([&](const AccelerometerReading& r) {
            counter(r);
            ++readings;
        });
        // The last reading is due exactly at the end of this time and must still be delivered, or
        // both counts could fall short. The clock is not reset between the files; each replay
        // counts from its own listener.
        _scheduler.advance(recording.durationMs());
        EXPECT_EQ(counter.count, c.repetitions) << c.file;
        EXPECT_EQ(std::size_t(readings), recording.readings().size()) << c.file;
        source.removeListener(id);
    }
}

}  // namespace
}  // namespace platform
