#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/time/LocalDate.h"

// Date texts: the local calendar date as year, two-digit month and two-digit day joined by TS
// ("2015-08-07"). Series and weigh-ins are filed and compared by this text. Static members only.
//
// "Now" is platform::LocalDate::nowEpochMs(), so tests set it through LocalDate's override.
class DateUtils {
public:
    static constexpr std::int32_t MS_PER_DAY = 1000 * 60 * 60 * 24;
    static inline const std::string TS = "-";

    // The date text of today.
    static std::string getFormattedDate();
    // The date text of the local day of an instant (milliseconds since 1970-01-01 00:00 UTC).
    static std::string getFormattedDate(std::int64_t epochMs);
    static std::string getFormattedDate(const platform::LocalDate& date);

    // The calendar date of a date text, or nullopt when the text does not split at TS into three
    // whole numbers naming an existing date ("2015-02-29", "hoy", "2015-8" give nullopt).
    static std::optional<platform::LocalDate> parseDate(const std::string& text);
    // Local midnight of the day of a date text, in milliseconds since 1970-01-01 00:00 UTC, or
    // nullopt for a text parseDate refuses.
    static std::optional<std::int64_t> toMidnightMs(const std::string& text);
};
