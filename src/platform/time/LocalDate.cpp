/*
 * Dates convert to and from a count of days since 1970, and from instants in milliseconds.
 * Calendar arithmetic goes through dayNumber() and fromDayNumber() and never touches the time
 * zone. Only fromEpochMs(), localMidnightEpochMs() and setTodayOverride() ask the C library for
 * the zone rules. The present moment is read through nowEpochMs(), which an override held in two
 * process-wide atomics can replace.
 */
#include "platform/time/LocalDate.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

std::atomic<bool> g_overridden{false};
std::atomic<int64_t> g_nowOverrideMs{0};

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : DAYS[month - 1];
}

// Floor division, so that negative day numbers map to the right era.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::optional<LocalDate> LocalDate::fromYmd(int year, int month, int day) {
    // The month is checked before daysInMonth() runs, since that indexes a 12-entry table with
    // month - 1.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    return LocalDate(year, month, day);
}

LocalDate LocalDate::normalized(int year, int month, int day) {
    // Months first (so that the length of the month is known), then days by day number.
    int64_t monthIndex = static_cast<int64_t>(year) * 12 + (month - 1);
    // Floor division keeps the month in 1 to 12 for month 0 and below: month 0 of 2015 has index
    // 24179, which gives year 2014 and month 12. Truncation would go wrong for negative indexes.
    int normalYear = static_cast<int>(floorDiv(monthIndex, 12));
    int normalMonth = static_cast<int>(monthIndex - static_cast<int64_t>(normalYear) * 12) + 1;
    LocalDate first(normalYear, normalMonth, 1);
    return fromDayNumber(first.dayNumber() + (static_cast<int64_t>(day) - 1));
}

LocalDate LocalDate::fromEpochMs(int64_t epochMs) {
    // Rounding down puts -1 ms in second -1, the last second before 1970, instead of in second 0.
    std::time_t seconds = static_cast<std::time_t>(floorDiv(epochMs, 1000));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return LocalDate();
    }
    return LocalDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

LocalDate LocalDate::today() {
    return fromEpochMs(nowEpochMs());
}

int64_t LocalDate::nowEpochMs() {
    if (g_overridden.load()) {
        return g_nowOverrideMs.load();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void LocalDate::setNowOverride(int64_t epochMs) {
    // The value is stored before the flag, and nowEpochMs() reads them in the opposite order, so a
    // thread that sees the flag set also sees an override value.
    g_nowOverrideMs.store(epochMs);
    g_overridden.store(true);
}

void LocalDate::setTodayOverride(const LocalDate& date) {
    std::tm local{};
    local.tm_year = date._year - 1900;
    local.tm_mon = date._month - 1;
    local.tm_mday = date._day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    setNowOverride(static_cast<int64_t>(std::mktime(&local)) * 1000);
}

void LocalDate::clearOverride() {
    g_overridden.store(false);
}

int LocalDate::weekday() const {
    // 1970-01-01 was a Thursday (4).
    int64_t sinceSunday = dayNumber() + 4;
    // A remainder that stays in 0 to 6 for dates before 1970: day number -5 gives -1, and -1 + 7
    // is 6, a Saturday.
    return static_cast<int>(sinceSunday - floorDiv(sinceSunday, 7) * 7);
}

LocalDate LocalDate::addDays(int days) const {
    return fromDayNumber(dayNumber() + days);
}

int LocalDate::daysUntil(const LocalDate& other) const {
    return static_cast<int>(other.dayNumber() - dayNumber());
}

int64_t LocalDate::localMidnightEpochMs() const {
    std::tm local{};
    local.tm_year = _year - 1900;
    local.tm_mon = _month - 1;
    local.tm_mday = _day;
    local.tm_isdst = -1;  // let the zone rules decide whether daylight saving applies
    return static_cast<int64_t>(std::mktime(&local)) * 1000;
}

std::string LocalDate::format(const std::string& separator) const {
    char monthDay[2][8];
    std::snprintf(monthDay[0], sizeof monthDay[0], "%02d", _month);
    std::snprintf(monthDay[1], sizeof monthDay[1], "%02d", _day);
    return std::to_string(_year) + separator + monthDay[0] + separator + monthDay[1];
}

// Civil-date conversions after Howard Hinnant's days_from_civil / civil_from_days.
int64_t LocalDate::dayNumber() const {
    // Years are counted from 1 March, so a leap day falls at the end and month lengths follow one
    // formula. 1970-01-01 thus belongs to year 1969: era 4, year 369 of it, day 306, which adds up
    // to 719468 and returns 0.
    int64_t y = static_cast<int64_t>(_year) - (_month <= 2 ? 1 : 0);
    int64_t era = floorDiv(y, 400);
    int64_t yearOfEra = y - era * 400;
    int64_t dayOfYear = (153 * (_month + (_month > 2 ? -3 : 9)) + 2) / 5 + _day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

LocalDate LocalDate::fromDayNumber(int64_t days) {
    days += 719468;
    int64_t era = floorDiv(days, 146097);
    int64_t dayOfEra = days - era * 146097;
    // The divisions take out the leap days before dividing by 365. The last term matters only on
    // the final day of an era: 146096 - 100 + 4 - 1 is 145999, giving year 399 where 146000 would
    // give 400.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months run from 0 for March to 11 for February. Day 306 gives mp 10, which becomes 1 January
    // of the following civil year.
    int64_t mp = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return LocalDate(static_cast<int>(year), month, day);
}

}  // namespace platform
