/*
 * Checks the clock text made from a number of seconds.
 */
#include "app/utils/ElapsedTime.h"

#include <gtest/gtest.h>

namespace {

TEST(ElapsedTimeTest, WritesHoursMinutesAndSecondsWithTwoDigitsEach) {
    // 3661 is one hour, one minute and one second. Hours may outgrow two digits, and a negative
    // time counts as zero.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},    {59, "00:00:59"},    {61, "00:01:01"},
        {3600, "01:00:00"}, {3661, "01:01:01"},  {360000, "100:00:00"},
        {1681, "00:28:01"}, {35999, "09:59:59"}, {-5, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ElapsedTime::format(c.seconds), c.text);
    }
}

}  // namespace
