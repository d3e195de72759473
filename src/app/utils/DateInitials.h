#pragma once

#include <array>
#include <string>

// The one-letter Spanish initials that label the columns of the charts: the weekday of a date text
// ("D" for Sunday, "L" for Monday, ... "S" for Saturday) and its month ("E" for January, ... "D"
// for December). A date text that names no day, or whose month is not 1 to 12, has no initial ("").
class DateInitials {
public:
    // Sunday first, as platform::LocalDate::weekday() counts.
    static constexpr std::array<const char*, 7> WEEKDAYS = {"D", "L", "M", "M", "J", "V", "S"};
    static constexpr std::array<const char*, 12> MONTHS = {"E", "F", "M", "A", "M", "J",
                                                           "J", "A", "S", "O", "N", "D"};

    // The initial of the weekday of the calendar date the text names, in the local calendar.
    static std::string weekday(const std::string& dateText);
    // The initial of the month written in the middle of the text ("2015-12-31" gives "D"), whether
    // or not that month has the day written after it.
    static std::string month(const std::string& dateText);
};
