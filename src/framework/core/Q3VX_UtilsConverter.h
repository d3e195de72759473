#pragma once

#include <cstdint>

class Q3VX_UtilsConverter {
public:
    // The tick period in whole milliseconds for a number of ticks per second: 1000 / ticks with the
    // fraction cut off (60 gives 16, 24 gives 41). Zero ticks have no period: logged, -1.
    static std::int32_t frameToMillosecondInOneSecond(std::uint32_t frames);
};
