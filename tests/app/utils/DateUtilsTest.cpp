/*
 * Checks both directions of the date text conversion: local dates and instants to a padded text,
 * and text back to a date or its local midnight.
 */
#include "app/utils/DateUtils.h"

#include <gtest/gtest.h>

using platform::LocalDate;

TEST(DateUtilsTest, FormatsLocalDatesWithTwoDigitMonthAndDay) {
    EXPECT_EQ(DateUtils::MS_PER_DAY, 86400000);
    EXPECT_EQ(DateUtils::TS, "-");
    EXPECT_EQ(DateUtils::getFormattedDate(*LocalDate::fromYmd(2015, 8, 7)), "2015-08-07");
    EXPECT_EQ(DateUtils::getFormattedDate(*LocalDate::fromYmd(2026, 12, 31)), "2026-12-31");

    // An instant late in the local evening still belongs to that local day.
    std::int64_t lateEvening =
        LocalDate::fromYmd(2026, 1, 31)->localMidnightEpochMs() + DateUtils::MS_PER_DAY - 60000;
    // Midnight plus a day minus 60000 ms is 23:59 on 31 January, still the same local day.
    EXPECT_EQ(DateUtils::getFormattedDate(lateEvening), "2026-01-31");

    LocalDate::setTodayOverride(*LocalDate::fromYmd(2016, 2, 29));
    EXPECT_EQ(DateUtils::getFormattedDate(), "2016-02-29");
    // The override is shared by the whole process and would otherwise fix today's date for later
    // tests.
    LocalDate::clearOverride();
}

TEST(DateUtilsTest, ParsesOnlyThreeNumbersNamingARealDate) {
    struct Case {
        const char* text;
        bool valid;
    };
    // One-digit parts are accepted on reading although writing pads them. 29 February is valid in
    // 2016, a leap year, but not in 2015.
    const Case cases[] = {
        {"2015-08-07", true},  {"2015-8-7", true},     {"2016-02-29", true},     {"2015-02-29", false},
        {"2015-13-01", false}, {"2015-08", false},     {"2015-08-07-01", false}, {"", false},
        {"hoy", false},        {"2015-08-07x", false}, {"2015--08", false},      {"2015/08/07", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateUtils::parseDate(c.text).has_value(), c.valid);
        EXPECT_EQ(DateUtils::toMidnightMs(c.text).has_value(), c.valid);
    }
    EXPECT_EQ(*DateUtils::toMidnightMs("2015-8-7"), LocalDate::fromYmd(2015, 8, 7)->localMidnightEpochMs());
}
