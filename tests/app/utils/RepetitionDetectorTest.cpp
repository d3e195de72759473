#include "app/utils/RepetitionDetector.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

int countRepetitions(RepetitionDetector& detector, const std::vector<double>& readings) {
    int count = 0;
    std::int64_t timeMs = 0;
    for (double z : readings) {
        if (detector.addReading(z, timeMs))
            ++count;
        timeMs += 20;
    }
    return count;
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
        RepetitionDetector detector;
        EXPECT_EQ(countRepetitions(detector, c.readings), c.repetitions);
    }
}

TEST(RepetitionDetectorTest, ThePhaseFollowsTheRiseAndTheFall) {
    RepetitionDetector detector;
    EXPECT_EQ(detector.face(), 1);
    EXPECT_FALSE(detector.anguloMax());
    detector.addReading(0.5, 0);
    EXPECT_EQ(detector.face(), 2);
    EXPECT_TRUE(detector.anguloMax());
    EXPECT_TRUE(detector.addReading(-0.5, 20));
    EXPECT_EQ(detector.face(), 1);
    EXPECT_FALSE(detector.anguloMax());
}

}  // namespace
