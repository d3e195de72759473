#include "app/utils/RepetitionDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "app/data/AppSettings.h"

namespace {

using Counting = RepetitionDetector::Counting;

struct Reading {
    double z;
    std::int64_t timeMs;
};

int countRepetitions(RepetitionDetector& detector, const std::vector<Reading>& readings) {
    int count = 0;
    for (const Reading& reading : readings)
        if (detector.addReading(reading.z, reading.timeMs))
            ++count;
    return count;
}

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

std::vector<std::int64_t> every(std::int64_t stepMs, std::int64_t untilMs) {
    std::vector<std::int64_t> times;
    for (std::int64_t t = 0; t < untilMs; t += stepMs)
        times.push_back(t);
    return times;
}

// Four tilts of 1.2 s from a rest at -0.1 g up to 0.4 g and back, after 0.5 s at rest.
double fourTilts(double ms) {
    const double t = ms - 500;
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
    EXPECT_TRUE(detector.addReading(-0.5, 20));
    EXPECT_EQ(detector.face(), 1);
    EXPECT_FALSE(detector.anguloMax());
}

// `auto` counts by the rule until the source is live hardware, and only `auto` follows the source.
TEST(RepetitionDetectorTest, AutoCountingFollowsTheSource) {
    struct Case {
        Counting setting;
        bool live;
        Counting counted;
    } cases[] = {
        {Counting::AUTO, false, Counting::RULE},
        {Counting::AUTO, true, Counting::SMOOTHED},
        {Counting::RULE, true, Counting::RULE},
        {Counting::SMOOTHED, false, Counting::SMOOTHED},
    };
    for (const Case& c : cases) {
        RepetitionDetector detector(c.setting);
        detector.followSource(c.live);
        EXPECT_EQ(detector.counting(), c.counted);
    }
    // A live source, then the keyboard tilt: a lone spike counts again, as the rule says.
    RepetitionDetector detector(Counting::AUTO);
    detector.followSource(true);
    int counted = 0;
    std::int64_t timeMs = 0;
    for (double z : {0.0, 0.5, -0.2, 0.0, 0.0})
        counted += detector.addReading(z, timeMs += 20) ? 1 : 0;
    EXPECT_EQ(counted, 0);
    detector.followSource(false);
    EXPECT_FALSE(detector.addReading(0.5, 200));
    EXPECT_TRUE(detector.addReading(-0.2, 220));
}

TEST(RepetitionDetectorTest, TheDefaultCountingIsTheSettingOfTheRun) {
    EXPECT_EQ(RepetitionDetector().counting(), Counting::RULE);
    AppOptions options;
    options.counting = Counting::SMOOTHED;
    AppSettings::getInstance().setOptions(options);
    EXPECT_EQ(RepetitionDetector().counting(), Counting::SMOOTHED);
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
         [](double ms) { return ms == 1100 ? -0.9 : fourTilts(ms); }, 5, 4},
        {"tremor of 10 Hz at rest", [](double ms) { return -0.02 + 0.15 * std::sin(2 * M_PI * ms / 100); },
         60, 0},
        {"tremor of 10 Hz on the tilts",
         [](double ms) { return fourTilts(ms) + 0.15 * std::sin(2 * M_PI * ms / 100); }, 12, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto readings = sample(c.signal, every(20, 6000));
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
    for (std::int64_t t = 2530; t < 6000; t += 40)
        if (t < 3000 || t > 3300)
            times.push_back(t);
    RepetitionDetector detector(Counting::SMOOTHED);
    EXPECT_EQ(countRepetitions(detector, sample(fourTilts, times)), 4);

    // After a long pause the filter starts afresh from the readings that follow: nothing of the rest
    // before the pause holds the level back.
    RepetitionDetector paused(Counting::SMOOTHED);
    countRepetitions(paused, sample([](double) { return -0.2; }, every(20, 200)));
    for (std::int64_t t : {10000, 10020, 10040})
        paused.addReading(0.5, t);
    EXPECT_DOUBLE_EQ(paused.level(), 0.5);
    EXPECT_EQ(paused.face(), 2);
}

// A source whose clock starts again (a new session on a phone) starts a new segment: the tilts
// after it count as the ones before did, instead of adding no time to a frozen filter.
TEST(RepetitionDetectorTest, SmoothedCountingStartsAfreshWhenTimesGoBackwards) {
    auto once = sample(fourTilts, every(20, 6000));
    auto twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    RepetitionDetector detector(Counting::SMOOTHED);
    EXPECT_EQ(countRepetitions(detector, twice), 8);
}

TEST(RepetitionDetectorTest, SmoothedCountingIgnoresNonFiniteReadings) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    auto readings = sample(fourTilts, every(20, 6000));
    for (std::size_t i = 0; i < readings.size(); i += 7)
        readings[i].z = i % 2 ? NaN : std::numeric_limits<double>::infinity();
    RepetitionDetector detector(Counting::SMOOTHED);
    EXPECT_EQ(countRepetitions(detector, readings), 4);
    EXPECT_TRUE(std::isfinite(detector.level()));
}

}  // namespace
