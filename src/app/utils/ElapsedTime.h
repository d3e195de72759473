#pragma once

#include <cstdint>
#include <string>

// The elapsed-time text of the training and routine screens: a whole number of seconds as hours,
// minutes and seconds joined by ":", each with at least two digits ("01:01:01"). Hours of 100 or more
// keep all their digits ("100:00:00"); a negative count is shown as 00:00:00.
class ElapsedTime {
public:
    static std::string format(std::int64_t seconds);
};
