#pragma once

#include <array>
#include <cstdint>

// The smoothed level of the z axis that the smoothed counting compares with its thresholds.
//
// Each reading first goes through a median of the last three (a lone spike never gets past it),
// then through a one-pole low-pass stage of TIME_CONSTANT_MS: that is the level. It cuts tremor
// (8-12 Hz) to a third and lags a steady rise or fall by TIME_CONSTANT_MS only, so a repetition is
// counted soon after its fall and a short peak keeps nearly all its height. `steady()` goes on
// through two more stages (TIME_CONSTANT_MS, then STEADY_TIME_CONSTANT_MS): too slow to count with,
// calm enough to tell whether the phone lies still.
//
// The stages weigh each reading by the time since the one before, so uneven rates and dropped
// readings do not bend the filter. Readings that share one time stamp (a phone over the network
// delivers its readings in groups) are spread over the interval the stream has shown so far, never
// running further ahead of the stamps than MAX_AHEAD_MS. The level starts at the median of the
// first three readings, and again after restart().
class RepetitionFilter {
public:
    static constexpr double TIME_CONSTANT_MS = 40;
    static constexpr double MAX_AHEAD_MS = 100;
    static constexpr double STEADY_TIME_CONSTANT_MS = 80;

    // Takes one reading; false while the median's window is not yet full.
    bool add(double z, std::int64_t timeMs);
    void restart() { _seen = 0; }
    bool started() const { return _seen == 3; }

    double level() const { return _stage1; }
    double steady() const { return _stage3; }

private:
    // How much time a reading stamped `timeMs` stands for on the filter's own clock.
    double elapsedMs(std::int64_t timeMs);

    std::array<double, 3> _window{};
    int _seen = 0;
    double _stage1 = 0;
    double _stage2 = 0;
    double _stage3 = 0;
    // The filter's clock (ahead of the stamps within a group), the last stamp, how many readings
    // carried it and the interval between readings seen so far.
    double _clockMs = 0;
    std::int64_t _stampMs = 0;
    int _atStamp = 0;
    double _intervalMs = 0;
};
