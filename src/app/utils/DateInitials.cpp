/*
 * Looks up the chart initials of a date text: the weekday through DateUtils::parseDate, which
 * needs a whole existing date, and the month by cutting out the number between the two separators.
 */
#include "app/utils/DateInitials.h"

#include <charconv>

#include "app/utils/DateUtils.h"

std::string DateInitials::weekday(const std::string& dateText) {
    const auto date = DateUtils::parseDate(dateText);
    return date ? WEEKDAYS[date->weekday()] : "";
}

std::string DateInitials::month(const std::string& dateText) {
    const auto first = dateText.find(DateUtils::TS);
    if (first == std::string::npos)
        return "";
    const auto second = dateText.find(DateUtils::TS, first + DateUtils::TS.size());
    if (second == std::string::npos ||
        dateText.find(DateUtils::TS, second + DateUtils::TS.size()) != std::string::npos)
        return "";
    // Neither the year nor the day is looked at, so "2015-02-30" gives "F" here but "" from
    // weekday().
    const char* begin = dateText.data() + first + DateUtils::TS.size();
    const char* end = dateText.data() + second;
    int month = 0;
    auto [stop, error] = std::from_chars(begin, end, month);
    if (error != std::errc() || stop != end || month < 1 || month > static_cast<int>(MONTHS.size()))
        return "";
    return MONTHS[month - 1];
}
