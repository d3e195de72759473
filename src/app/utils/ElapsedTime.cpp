/*
 * Splits a count of seconds by whole divisions and subtracts what the larger units took: 3661
 * gives 61 minutes, so 1 hour, 1 minute and 1 second.
 */
#include "app/utils/ElapsedTime.h"

namespace {

std::string twoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string ElapsedTime::format(std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    const std::int64_t totalMinutes = seconds / 60;
    const std::int64_t hours = totalMinutes / 60;
    const std::int64_t minutes = totalMinutes - hours * 60;
    const std::int64_t rest = seconds - totalMinutes * 60;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
}
