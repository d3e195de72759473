/*
 * Feeds made-up accelerometer readings to RepetitionDetector and checks how many repetitions it
 * reports under its two ways of counting. RULE takes a rise of z above 0.1 g followed by a fall
 * below 0 as one repetition; SMOOTHED counts on a filtered level, once the phone has settled. The
 * signals are functions of time in ms: sample reads them at a list of times, onDevice turns the z
 * values into gravity vectors, and the count helpers add up the calls that return true. Order
 * matters, because a detector carries its phase and last time from one reading to the next.
 */
#include "app/utils/RepetitionDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "app/data/AppSettings.h"
#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"

namespace {

using Counting = RepetitionDetector::Counting;

struct Reading {
    double z;
    std::int64_t timeMs;
};

// addReading returns true on the reading that completes a repetition, so the number of true
// results is the count. The detector is the caller's and keeps its state after the call.
int countRepetitions(RepetitionDetector& detector, const std::vector<Reading>& readings) {
    int count = 0;
    for (const Reading& reading : readings)
        if (detector.addReading(reading.z, reading.timeMs))
            ++count;
    return count;
}

// Stamps the values 20 ms apart from 0, so that tests about thresholds alone always pass their
// readings in time order.
int countRepetitions(RepetitionDetector& detector, const std::vector<double>& values) {
    std::vector<Reading> readings;
    std::int64_t timeMs = 0;
    for (double z : values) {
        readings.push_back({z, timeMs});
        timeMs += 20;
    }
    return countRepetitions(detector, readings);
}

// `signal` (z in g at a time in ms) read at the given times.
std::vector<Reading> sample(const std::function<double(double)>& signal,
                            const std::vector<std::int64_t>& times) {
    std::vector<Reading> readings;
    for (std::int64_t t : times)
        readings.push_back({signal(double(t)), t});
    return readings;
}

// The end is left out: every(20, 6500) gives 325 times, from 0 to 6480.
std::vector<std::int64_t> every(std::int64_t stepMs, std::int64_t untilMs) {
    std::vector<std::int64_t> times;
    for (std::int64_t t = 0; t < untilMs; t += stepMs)
        times.push_back(t);
    return times;
}

// The readings of a phone upright on the device: gravity's remainder along y.
std::vector<platform::AccelerometerReading> onDevice(const std::vector<Reading>& readings) {
    // y is chosen so that the vector's length is 1 g: z = -0.1 gives y = sqrt(0.99), about 0.995.
    // For z beyond 1 g the difference would be negative and its root NaN, so it is cut to 0 and
    // the vector is then longer than 1 g.
    std::vector<platform::AccelerometerReading> vectors;
    for (const Reading& r : readings)
        vectors.push_back({0, std::sqrt(std::max(0.0, 1 - r.z * r.z)), r.z, r.timeMs});
    return vectors;
}

int countVectors(RepetitionDetector& detector, const std::vector<platform::AccelerometerReading>& readings) {
    int count = 0;
    for (const auto& reading : readings)
        if (detector.addReading(reading))
            ++count;
    return count;
}

// Four tilts of 1.2 s from a rest at -0.1 g up to 0.4 g and back, after 1 s at rest (time for the
// smoothed counting to see the phone settled).
double fourTilts(double ms) {
    // The tilts run from 1000 to 5800 ms. The cosine makes each start and end at -0.1 without a
    // jump and peak at 0.4 halfway, so the tops lie at 1600, 2800, 4000 and 5200 ms.
    const double t = ms - 1000;
    if (t < 0 || t >= 4 * 1200)
        return -0.1;
    return -0.1 + 0.5 * (1 - std::cos(2 * M_PI * t / 1200)) / 2;
}

TEST(RepetitionDetectorTest, CountsARiseAboveTheUpperThresholdFollowedByAFallBelowTheLower) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::vector<double> readings;
        int repetitions;
    } cases[] = {
        {"one tilt", {0.05, 0.2, 0.05, -0.1}, 1},
        {"more rises before the fall", {0.2, 0.3, 0.5, -0.1}, 1},
        {"zero is not below the lower threshold", {0.2, 0.0, 0.05}, 0},
        {"a fall just below zero completes it", {0.2, 0.0, 0.05, -0.01}, 1},
        {"exactly the upper threshold is no rise", {0.1, -0.5}, 0},
        {"a fall without a rise", {-0.3, -0.2}, 0},
        {"three tilts", {0.2, -0.1, 0.2, -0.1, 0.2, -0.1}, 3},
        {"non-finite readings are ignored", {NaN, INF, 0.2, -INF, NaN, -0.1}, 1},
        {"a reading beyond 16 g is no rise", {16.5, -0.1}, 0},
        {"a reading beyond -16 g is no fall", {0.2, -16.5, 0.05}, 0},
        {"16 g itself is a reading", {16, -16}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new detector for each case, since a rise left open by one, such as "zero is not below
        // the lower threshold", would be completed by the next one's fall.
        RepetitionDetector detector(Counting::RULE);
        EXPECT_EQ(countRepetitions(detector, c.readings), c.repetitions);
    }
}

// A reading older than the last accepted one is dropped, and an equal stamp is accepted: after
// 1000 ms the fall at 990 is lost, and the one at 1000 counts. A step back of 200 ms is still
// dropped, but one from 5000 to 20 is taken as a new start of the source, or the detector would
// stay deaf until the old time came round again.
TEST(RepetitionDetectorTest, ReadingsOutOfTimeOrderNeverCount) {
    const struct {
        const char* what;
        std::vector<Reading> readings;
        int repetitions;
    } cases[] = {
        {"a fall stamped before the rise", {{0.2, 1000}, {-0.1, 990}}, 0},
        {"the next reading in order counts again", {{0.2, 1000}, {-0.1, 990}, {-0.1, 1000}}, 1},
        {"a rise stamped before the last reading", {{-0.1, 1000}, {0.2, 800}, {-0.1, 1020}}, 0},
        {"a stamp far back is a source that started again", {{0.2, 5000}, {-0.1, 20}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RepetitionDetector detector(Counting::RULE);
        EXPECT_EQ(countRepetitions(detector, c.readings), c.repetitions);
    }
}

TEST(RepetitionDetectorTest, ThePhaseFollowsTheRiseAndTheFall) {
    RepetitionDetector detector(Counting::RULE);
    EXPECT_EQ(detector.face(), 1);
    EXPECT_FALSE(detector.anguloMax());
    detector.addReading(0.5, 0);
    EXPECT_EQ(detector.face(), 2);
    EXPECT_TRUE(detector.anguloMax());
    // The call that reports the repetition also puts the phase back to 1, ready for the next rise.
    EXPECT_TRUE(detector.addReading(-0.5, 20));
    EXPECT_EQ(detector.face(), 1);
    EXPECT_FALSE(detector.anguloMax());
}

// A source that says it is a sensor in real hardware.
class HardwareSource : public platform::InjectedAccelerometer {
public:
    // Nothing else differs from the injected source, so a different choice under AUTO comes from
    // this answer.
    bool isHardware() const override { return true; }
};

// AUTO gives SMOOTHED only for a source that calls itself hardware; injected, keyboard and null
// sources get RULE. An explicit setting wins over the source in both directions.
TEST(RepetitionDetectorTest, TheCountingIsTheSettingOfTheRunAndAutoChoosesByTheSource) {
    EXPECT_EQ(RepetitionDetector().counting(), Counting::RULE);
    const HardwareSource hardware;
    const platform::InjectedAccelerometer injected;
    const platform::KeyboardTiltAccelerometer keyboard;
    const struct {
        Counting setting;
        const platform::Accelerometer* source;
        Counting counting;
    } cases[] = {
        {Counting::AUTO, &hardware, Counting::SMOOTHED}, {Counting::AUTO, &injected, Counting::RULE},
        {Counting::AUTO, &keyboard, Counting::RULE},     {Counting::AUTO, nullptr, Counting::RULE},
        {Counting::RULE, &hardware, Counting::RULE},     {Counting::SMOOTHED, &injected, Counting::SMOOTHED},
    };
    for (const auto& c : cases) {
        AppOptions options;
        options.counting = c.setting;
        AppSettings::getInstance().setOptions(options);
        EXPECT_EQ(RepetitionDetector::countingFor(c.source), c.counting) << int(c.setting);
        // The default constructor is given no source to ask, so AUTO ends as RULE here even in the
        // row with the hardware source.
        EXPECT_EQ(RepetitionDetector().counting(),
                  c.setting == Counting::SMOOTHED ? Counting::SMOOTHED : Counting::RULE);
    }
    // The options live in a singleton that outlasts this test; left at SMOOTHED, they would change
    // what later default-built detectors do.
    AppSettings::getInstance().setOptions(AppOptions{});
}

TEST(RepetitionDetectorTest, SmoothedCountingIgnoresSpikesAndTremorThatTheRuleCounts) {
    const struct {
        const char* what;
        std::function<double(double)> signal;
        int rule;
        int smoothed;
    } cases[] = {
        {"clean tilts", fourTilts, 4, 4},
        {"a spike of one reading at rest", [](double ms) { return ms == 1000 ? 1.5 : -0.05; }, 1, 0},
        {"a spike of one reading at the top of a tilt",
         [](double ms) { return ms == 1600 ? -0.9 : fourTilts(ms); }, 5, 4},
        {"tremor of 10 Hz at rest", [](double ms) { return -0.02 + 0.15 * std::sin(2 * M_PI * ms / 100); },
         65, 0},
        {"tremor of 10 Hz on the tilts",
         [](double ms) { return fourTilts(ms) + 0.15 * std::sin(2 * M_PI * ms / 100); }, 12, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The step must hit 1000 and 1600 ms exactly, because the spikes are set by comparing the
        // time for equality.
        const auto readings = sample(c.signal, every(20, 6500));
        RepetitionDetector rule(Counting::RULE);
        RepetitionDetector smoothed(Counting::SMOOTHED);
        EXPECT_EQ(countRepetitions(rule, readings), c.rule);
        EXPECT_EQ(countRepetitions(smoothed, readings), c.smoothed);
    }
}

TEST(RepetitionDetectorTest, SmoothedCountingFollowsTheReadingsOwnTimes) {
    // The same tilts read unevenly: 100 Hz, then 25 Hz, with a 300 ms gap in the middle of a tilt,
    // and two readings stamped with the same time.
    std::vector<std::int64_t> times;
    for (std::int64_t t = 0; t < 2500; t += 10)
        times.push_back(t);
    times.push_back(2490);
    // The second tilt falls below 0 near 3223 ms, inside the gap: the last reading before it is at
    // 2970 ms, still about 0.31 g, and the next at 3330 ms, already below 0. The fall has to be
    // found from the readings after the gap.
    for (std::int64_t t = 2530; t < 6500; t += 40)
        if (t < 3000 || t > 3300)
            times.push_back(t);
    RepetitionDetector detector(Counting::SMOOTHED);
    EXPECT_EQ(countRepetitions(detector, sample(fourTilts, times)), 4);

    // After a long pause the filter starts afresh from the readings that follow: nothing of the rest
    // before the pause holds the level back.
    RepetitionDetector paused(Counting::SMOOTHED);
    countRepetitions(paused, sample([](double) { return -0.2; }, every(20, 1000)));
    // The rest ended at 980 ms, so some nine seconds lie between. Any share of the old -0.2 left
    // in the filter would keep the level below 0.5, and three readings must be enough for the rise
    // to be seen.
    for (std::int64_t t : {10000, 10020, 10040})
        paused.addReading(0.5, t);
    EXPECT_DOUBLE_EQ(paused.level(), 0.5);
    EXPECT_EQ(paused.face(), 2);
}

TEST(RepetitionDetectorTest, SmoothedCountingWaitsUntilThePhoneHasSettled) {
    // The phone is put on the device: 1.5 s of a 3 Hz swing from lying flat, with the hand's own
    // acceleration, then the tilts after a second at rest.
    auto handled = [](double ms) {
        // The time is shifted by 1500 ms and held at 0 before that, so z rests at -0.1 beneath the
        // handling and the tilts begin at 2500 ms. The added swing shrinks in a straight line to
        // nothing at 1500 ms.
        const double t = ms - 1500;
        return fourTilts(std::max(0.0, t)) +
               (ms < 1500 ? (1 - ms / 1500) * (0.9 + 0.4 * std::sin(ms / 53)) : 0);
    };
    auto readings = onDevice(sample(handled, every(20, 8000)));
    // Added after onDevice has fixed y, so the length is no longer 1 g: with z within 1 g it
    // reaches up to sqrt(1.09), about 1.04 g.
    for (auto& r : readings)
        if (r.timeMs < 1500)
            r.x = 0.3 * std::sin(double(r.timeMs) / 37);
    RepetitionDetector rule(Counting::RULE);
    // RULE does not wait: it is settled from the start, and so it also counts the handling.
    EXPECT_TRUE(rule.isSettled());
    EXPECT_GT(countVectors(rule, readings), 4);

    RepetitionDetector smoothed(Counting::SMOOTHED);
    int count = 0;
    for (const auto& r : readings) {
        count += smoothed.addReading(r) ? 1 : 0;
        if (r.timeMs < 1500)
            EXPECT_FALSE(smoothed.isSettled()) << r.timeMs;
        // 900 ms after the handling ends and 100 ms before the first tilt: the detector has to be
        // ready by now, or it could miss that tilt.
        if (r.timeMs == 2400) {
            EXPECT_TRUE(smoothed.isSettled());
            EXPECT_EQ(count, 0);
        }
    }
    EXPECT_EQ(count, 4);
}

TEST(RepetitionDetectorTest, SmoothedCountingDropsTheReadingsOfABlow) {
    // Knocks of two and three readings, one while at rest, one at the top of a tilt, one in a fall:
    // one adding 3 g along z, one that turns gravity round (its magnitude stays 1 g, but no body
    // moves the phone so far between two readings).
    const struct {
        const char* what;
        std::function<void(platform::AccelerometerReading&)> knock;
    } cases[] = {
        {"3 g along z", [](auto& r) { r.z += 3; }},
        {"-3 g along z", [](auto& r) { r.z -= 3; }},
        {"gravity turned round", [](auto& r) { r.y = -r.y, r.z = -r.z; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto readings = onDevice(sample(fourTilts, every(20, 6500)));
        // At 20 ms a reading, a window of 40 ms holds two readings and the 60 ms one at 1600 holds
        // three.
        for (std::int64_t at : {800, 1600, 3900})
            for (auto& r : readings)
                if (r.timeMs >= at && r.timeMs < at + (at == 1600 ? 60 : 40))
                    c.knock(r);
        RepetitionDetector rule(Counting::RULE);
        RepetitionDetector smoothed(Counting::SMOOTHED);
        EXPECT_GT(countVectors(rule, readings), 4);
        EXPECT_EQ(countVectors(smoothed, readings), 4);
    }

    // A jump that lasts is the phone in a new position: the level follows it.
    RepetitionDetector moved(Counting::SMOOTHED);
    // From 1000 ms on z stays at 0.9 for 30 readings, against the two or three of a knock, so the
    // detector may not go on dropping them.
    auto lying = onDevice(sample([](double ms) { return ms < 1000 ? -0.1 : 0.9; }, every(20, 1600)));
    countVectors(moved, lying);
    EXPECT_NEAR(moved.level(), 0.9, 0.01);
}

// Tilts of `periodMs` from -0.1 g to `peak` and back after 1 s at rest, and the times at which each
// falls below 0.
struct Tilts {
    double peak;
    double periodMs;

    // The same curve as fourTilts with peak and period left open; {0.4, 1200} gives exactly its
    // values.
    double operator()(double ms) const {
        const double t = ms - 1000;
        if (t < 0 || t >= 4 * periodMs)
            return -0.1;
        return -0.1 + (peak + 0.1) * (1 - std::cos(2 * M_PI * t / periodMs)) / 2;
    }
    // Solves the curve for z = 0. The arccosine gives the crossing on the way up, and the fall
    // mirrors it at the same distance before the tilt's end. For {0.4, 1200} the phase is
    // acos(0.6), about 0.148 of a period, so tilt 0 falls at 1000 + 1200 * 0.852, about 2023 ms.
    // The peak must not be below 0, or there is no crossing.
    double fallMs(int tilt) const {
        const double phase = std::acos(1 - 2 * 0.1 / (peak + 0.1));
        return 1000 + periodMs * (tilt + 1 - phase / (2 * M_PI));
    }
};

// A peak of 0.102 g clears the upper threshold by only 0.002 g, so a filter that flattens the top
// even slightly loses the repetition.
TEST(RepetitionDetectorTest, SmoothedCountingKeepsShortPeaksAndCountsSoonAfterTheFall) {
    const struct {
        const char* what;
        Tilts tilts;
        std::int64_t groupMs;  // readings stamped in groups with the time the group arrived
        // Group stamps lie up to 100 ms after the reading itself, so those rows allow 150 ms
        // instead of 60.
        double latestMs;       // after the fall
    } cases[] = {
        {"quick tilts peaking at 0.102 g", {0.102, 600}, 0, 60},
        {"tilts", {0.4, 1200}, 0, 60},
        {"readings stamped in groups of ten", {0.4, 1200}, 100, 150},
        {"quick shallow tilts stamped in groups", {0.102, 600}, 100, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The signal is read at the true times and only the stamps change afterwards: with groups
        // of 100 ms, the readings from 2000 to 2090 ms all carry 2100.
        auto readings = sample(c.tilts, every(10, 6500));
        // Each group carries the time it arrived: after its last reading.
        if (c.groupMs > 0)
            for (auto& r : readings)
                r.timeMs = (r.timeMs / c.groupMs + 1) * c.groupMs;
        RepetitionDetector smoothed(Counting::SMOOTHED);
        std::vector<double> countedMs;
        for (const auto& r : onDevice(readings))
            if (smoothed.addReading(r))
                countedMs.push_back(double(r.timeMs));
        // Stops the test on a wrong count, since the loop below indexes four entries.
        ASSERT_EQ(countedMs.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // A repetition reported before the true crossing would mean the filter had guessed the
            // fall.
            EXPECT_GE(countedMs[i], c.tilts.fallMs(i));
            EXPECT_LE(countedMs[i], c.tilts.fallMs(i) + c.latestMs);
        }
    }
}

TEST(RepetitionDetectorTest, SmoothedCountingTakesNoCorruptReading) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::function<void(platform::AccelerometerReading&)> corrupt;
    } cases[] = {
        {"z not a number", [](auto& r) { r.z = NaN; }},
        {"z infinite", [](auto& r) { r.z = -INF; }},
        {"x not a number", [](auto& r) { r.x = NaN; }},
        {"y beyond 16 g", [](auto& r) { r.y = 17; }},
        {"z beyond 16 g", [](auto& r) { r.z = -40; }},
        {"stamped before the reading before",
         [](auto& r) {
             // A step back this short is an out-of-order reading, not a source that started again,
             // and 0.9 would pass for a rise if it were taken.
             r.timeMs -= 100;
             r.z = 0.9;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto readings = onDevice(sample(fourTilts, every(20, 6500)));
        // The bad copy goes in front of the good reading and replaces nothing, so the whole clean
        // signal is still there and must give four. The size is read again on each pass because
        // the list grows; six good readings lie between two bad ones.
        for (std::size_t i = 5; i < readings.size(); i += 7) {
            auto bad = readings[i];
            c.corrupt(bad);
            readings.insert(readings.begin() + std::ptrdiff_t(i), bad);
        }
        RepetitionDetector detector(Counting::SMOOTHED);
        EXPECT_EQ(countVectors(detector, readings), 4);
        // One NaN mixed into the filter would stay in the level for all later readings.
        EXPECT_TRUE(std::isfinite(detector.level()));
    }
}

}  // namespace
