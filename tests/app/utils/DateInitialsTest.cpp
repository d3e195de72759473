/*
 * Checks the Spanish one-letter initials for the weekday and month of a date text, running one
 * table through both functions.
 */
#include "app/utils/DateInitials.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* date;
    // Empty when the text names no real date.
    const char* weekday;
    const char* month;
};

TEST(DateInitialsTest, NamesTheWeekdayOfTheDateAndTheMonthOfItsMiddleDigits) {
    // Letters repeat: Tuesday and Wednesday both give M, June and July both J, so an initial can't
    // be turned back into a day or month. The month needs only a well-formed text with a month
    // from 01 to 12, which is why 2026-02-30 still gives F.
    const Case cases[] = {
        {"2026-03-08", "D", "M"},  // a Sunday
        {"2026-03-09", "L", "M"},
        {"2026-03-10", "M", "M"},
        {"2026-03-11", "M", "M"},
        {"2026-03-12", "J", "M"},
        {"2026-03-13", "V", "M"},
        {"2026-03-14", "S", "M"},
        {"2026-01-31", "S", "E"},
        {"2025-12-01", "L", "D"},
        {"2024-02-29", "J", "F"},
        {"2015-08-07", "V", "A"},
        {"2026-04-01", "M", "A"},
        {"2026-06-01", "L", "J"},
        {"2026-07-01", "M", "J"},
        {"2026-09-01", "M", "S"},
        {"2026-10-01", "J", "O"},
        {"2026-11-01", "D", "N"},
        // A day that does not exist has no weekday, but its month is still written in the text.
        {"2026-02-30", "", "F"},
        {"2026-13-01", "", ""},
        {"2026-00-10", "", ""},
        {"2026-1x-10", "", ""},
        {"2026--10", "", ""},
        {"hoy", "", ""},
        {"", "", ""},
        {"2026-03", "", ""},
        {"2026-03-01-02", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(DateInitials::weekday(c.date), c.weekday);
        EXPECT_EQ(DateInitials::month(c.date), c.month);
    }
}

}  // namespace
