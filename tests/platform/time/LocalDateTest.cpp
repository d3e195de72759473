/*
 * Checks calendar dates that carry no time of day: which year, month and day triples are accepted,
 * how out-of-range ones roll over, weekdays, day arithmetic, and the mapping between dates and
 * epoch milliseconds in the local zone. Expected dates are mostly built through date(), so a fault
 * in fromYmd() shows up in many tests at once. The override of today is shared by the whole
 * process, so the test that sets it clears it again before reading the real clock.
 */
#include "platform/time/LocalDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

using platform::LocalDate;

namespace {

// The result is unwrapped without a check, so the arguments must form a real date. Triples that
// may not exist go to fromYmd() directly.
LocalDate date(int y, int m, int d) {
    return LocalDate::fromYmd(y, m, d).value();
}

TEST(LocalDateTest, OnlyRealDatesAreMadeFromYearMonthDay) {
    struct Case {
        int y, m, d;
        bool exists;
    };
    // 2000 is divisible by 400 and keeps its 29 February; 1900 is divisible by 100 only and has
    // none.
    const Case cases[] = {{2015, 2, 29, false}, {2016, 2, 29, true},  {2000, 2, 29, true},
                          {1900, 2, 29, false}, {2015, 4, 31, false}, {2015, 4, 30, true},
                          {2015, 13, 1, false}, {2015, 0, 1, false},  {2015, 1, 0, false},
                          {2015, 12, 31, true}};
    for (const Case& c : cases) {
        auto made = LocalDate::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(made.has_value(), c.exists) << c.y << "-" << c.m << "-" << c.d;
        if (made) {
            // Packs the three fields into one number, 2016-02-29 becoming 20160229, so one
            // comparison catches a change in any of them.
            EXPECT_EQ(made->year() * 10000 + made->month() * 100 + made->day(),
                      c.y * 10000 + c.m * 100 + c.d);
        }
    }
}

TEST(LocalDateTest, WeekdaysStartOnSunday) {
    struct Case {
        int y, m, d, weekday;
    };
    // 0 is Sunday and 6 Saturday. 1969-12-31 lies before the epoch, where a plain remainder of the
    // day count would be negative.
    const Case cases[] = {{2015, 8, 7, 5},  {1970, 1, 1, 4},   {1969, 12, 31, 3}, {2000, 1, 1, 6},
                          {2024, 2, 29, 4}, {2026, 12, 27, 0}, {1900, 3, 1, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(date(c.y, c.m, c.d).weekday(), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(LocalDateTest, NormalisationRollsOverMonthsAndDays) {
    struct Case {
        int y, m, d;
        const char* expected;
    };
    // Day 0 is the last day of the month before, so day -30 of January is 31 days before the 1st:
    // 2014-12-01. Month -11 is twelve months before January 2015.
    const Case cases[] = {
        {2015, 13, 1, "2016-01-01"},  {2015, 3, 0, "2015-02-28"},   {2016, 3, 0, "2016-02-29"},
        {2015, 4, 31, "2015-05-01"},  {2015, 0, 1, "2014-12-01"},   {2015, 1, -30, "2014-12-01"},
        {2015, 1, 366, "2016-01-01"}, {2015, -11, 1, "2014-01-01"}, {2015, 8, 7, "2015-08-07"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LocalDate::normalized(c.y, c.m, c.d).format(), c.expected)
            << c.y << "/" << c.m << "/" << c.d;
    }
}

TEST(LocalDateTest, DayArithmeticCrossesYearsAndLeapDays) {
    EXPECT_EQ(date(2015, 12, 31).addDays(1), date(2016, 1, 1));
    EXPECT_EQ(date(2016, 2, 28).addDays(1), date(2016, 2, 29));
    EXPECT_EQ(date(2016, 3, 1).addDays(-1), date(2016, 2, 29));
    // The span contains 29 February 2016, so it takes 366 days to reach the same calendar day.
    EXPECT_EQ(date(2016, 2, 28).addDays(366), date(2017, 2, 28));
    EXPECT_EQ(date(2015, 1, 1).daysUntil(date(2015, 1, 31)), 30);
    EXPECT_EQ(LocalDate::daysBetween(date(2016, 1, 1), date(2015, 1, 1)), -365);
    // 1 day to 1 January, 31 for January and 29 for February 2000 make 61.
    EXPECT_EQ(date(1999, 12, 31).daysUntil(date(2000, 3, 1)), 61);
    EXPECT_LT(date(2015, 8, 7), date(2015, 8, 8));
    EXPECT_EQ(date(2015, 8, 7).format("/"), "2015/08/07");
    EXPECT_EQ(date(987, 1, 2).format(), "987-01-02");
}

TEST(LocalDateTest, TodayCanBeSetForTests) {
    LocalDate::setTodayOverride(date(2015, 8, 7));
    EXPECT_EQ(LocalDate::today(), date(2015, 8, 7));
    // The clock in milliseconds has to follow the override too, not only today().
    EXPECT_EQ(LocalDate::fromEpochMs(LocalDate::nowEpochMs()), date(2015, 8, 7));

    LocalDate::setNowOverride(date(2015, 1, 31).localMidnightEpochMs() - 1);  // 23:59:59.999 on the 30th
    EXPECT_EQ(LocalDate::today(), date(2015, 1, 30));

    LocalDate::clearOverride();
    std::time_t now = std::time(nullptr);
    // The C library's local date is the reference; tm_year counts from 1900 and tm_mon from 0.
    std::tm local{};
    localtime_r(&now, &local);
    LocalDate real = LocalDate::today();
    // Allow for midnight passing between the two readings.
    EXPECT_LE(std::abs(real.daysUntil(date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday))), 1);
    EXPECT_GE(real.year(), 2024);
}

// Calendar days stay whole across a daylight-saving change, where a day lasts 23 or 25 hours.
TEST(LocalDateTest, MidnightsFollowTheLocalZone) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Madrid")) {
        GTEST_SKIP() << "no time-zone data (tzdata) installed";
    }
    setenv("TZ", "Europe/Madrid", 1);
    // Makes the C library read the changed TZ before the first conversion.
    tzset();
    const int64_t HOUR = 3600 * 1000;
    LocalDate before = date(2015, 3, 29);  // clocks went forward at 02:00
    EXPECT_EQ(before.addDays(1).localMidnightEpochMs() - before.localMidnightEpochMs(), 23 * HOUR);
    LocalDate autumn = date(2015, 10, 25);  // clocks went back at 03:00
    EXPECT_EQ(autumn.addDays(1).localMidnightEpochMs() - autumn.localMidnightEpochMs(), 25 * HOUR);
    // Midnight belongs to the day it opens; one millisecond earlier is still the day before.
    EXPECT_EQ(LocalDate::fromEpochMs(autumn.localMidnightEpochMs()), autumn);
    EXPECT_EQ(LocalDate::fromEpochMs(autumn.localMidnightEpochMs() - 1), date(2015, 10, 24));
    // 2015-08-07 00:00 in Madrid (UTC+2) is 2015-08-06 22:00 UTC.
    EXPECT_EQ(date(2015, 8, 7).localMidnightEpochMs(), 1438898400000LL);
}

}  // namespace
