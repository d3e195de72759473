#pragma once

#include <cstdint>
#include <string>

class LocalStorage;

// The ten achievement rules and their titles. Achievement n (1 to 10) owns flag n - 1 of the
// stored flag list; its rule reads only stored values, so the checker and the achievement list
// always agree on it.
//
//   1-3   repetitions of all series   >= 1000, 10000, 50000
//   4-6   starts of the intro screen  >= 50, 150, 300
//   7-9   routine screens started     >= 50, 100, 1000
//   10    the goal weight is reached
class LogrosReglas {
public:
    static constexpr std::int32_t TOTAL = 10;

    // The title shown for achievement n, "" for a number out of range.
    static std::string titulo(std::int32_t n);
    // Whether the rule of achievement n holds now; false for a number out of range.
    static bool cumple(std::int32_t n, const LocalStorage& storage);
};
