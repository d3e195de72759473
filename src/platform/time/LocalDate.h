#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A calendar date in the local time zone: year, month (1-12), day (1-31) and its weekday
// (0 = Sunday). Dates are plain values; arithmetic is on calendar days, so it is not affected
// by daylight-saving changes.
//
// The present moment comes from the system clock unless a test has set it with
// setNowOverride() or setTodayOverride(); the override is process-wide and lasts until
// cleared with clearOverride().
class LocalDate {
public:
    // 1 January 1970.
    LocalDate() = default;

    // The date of year/month/day when it exists (2015-02-29 does not), nullopt otherwise.
    static std::optional<LocalDate> fromYmd(int year, int month, int day);
    // Out-of-range months and days roll over into the neighbouring ones, the way a calendar
    // counts on: month 13 of 2015 is January 2016, day 0 is the last day of the previous month,
    // 31 April is 1 May.
    static LocalDate normalized(int year, int month, int day);
    // The local date of an instant given in milliseconds since 1970-01-01 00:00 UTC.
    static LocalDate fromEpochMs(int64_t epochMs);
    // Today's local date (of nowEpochMs()).
    static LocalDate today();

    // The present instant in milliseconds since 1970-01-01 00:00 UTC (the override if one is set).
    static int64_t nowEpochMs();
    static void setNowOverride(int64_t epochMs);
    // Makes "now" local noon of `date`, so that today() is that date.
    static void setTodayOverride(const LocalDate& date);
    static void clearOverride();

    int year() const { return _year; }
    int month() const { return _month; }
    int day() const { return _day; }
    // 0 = Sunday, 1 = Monday, ... 6 = Saturday.
    int weekday() const;

    // The date `days` calendar days later (earlier when negative).
    LocalDate addDays(int days) const;
    // Calendar days from this date to `other`: positive when `other` is later.
    int daysUntil(const LocalDate& other) const;
    static int daysBetween(const LocalDate& from, const LocalDate& to) { return from.daysUntil(to); }

    // Local midnight at the start of this date, in milliseconds since 1970-01-01 00:00 UTC.
    int64_t localMidnightEpochMs() const;
    // Year, month and day joined by `separator`, month and day with two digits ("2015-08-07").
    std::string format(const std::string& separator = "-") const;

    bool operator==(const LocalDate& other) const = default;
    auto operator<=>(const LocalDate& other) const = default;

private:
    LocalDate(int year, int month, int day) : _year(year), _month(month), _day(day) {}
    // Days since 1970-01-01 in the proleptic Gregorian calendar.
    int64_t dayNumber() const;
    static LocalDate fromDayNumber(int64_t days);

    int _year = 1970;
    int _month = 1;
    int _day = 1;
};

}  // namespace platform
