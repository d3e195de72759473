#pragma once

#include <array>
#include <cstdint>

#include "app/data/AppOptions.h"

// Turns accelerometer readings into repetitions of the exercise: one repetition is a rise of the
// z-axis acceleration strictly above ANGULO_MAX (g) followed, at any later time, by a fall strictly
// below ANGULO_MIN. Readings between the two thresholds, inclusive, change nothing, and further rises
// before the fall count nothing extra.
//
// Phase 1 waits for the rise and phase 2 for the fall; `anguloMax()` is true exactly in phase 2. A
// reading that is not a finite number is ignored. The training screen and the guided routine players
// share this class; each keeps its own count.
//
// Two ways of counting (the "counting" setting; AUTO counts by the rule until followSource() says
// the readings come from a real sensor, and smoothed from then on):
// - RULE compares every reading itself with the thresholds.
// - SMOOTHED compares a filtered level instead, so that sensor noise, hand tremor (8-12 Hz) and
//   single-reading spikes count nothing: each reading first goes through a median of the last three
//   (a lone spike never gets past it), then through two one-pole low-pass stages of TIME_CONSTANT_MS
//   each (about 2.5 Hz at -3 dB, far above the 0.4-1 Hz of the exercise). The stages weigh each
//   reading by the time since the one before, so uneven rates and dropped readings do not bend the
//   filter. The filtered level starts at the median of the first three finite readings, and again
//   after a gap of more than RESTART_GAP_MS (a paused sensor) or a time earlier than the last (a
//   source whose clock restarted), so nothing from before lingers;
//   the phase is kept. A repetition is reported some 100 ms after the reading that crossed, the lag
//   of the filter.
class RepetitionDetector {
public:
    using Counting = AppOptions::Counting;

    static constexpr double ANGULO_MAX = 0.1;
    static constexpr double ANGULO_MIN = 0;
    static constexpr double TIME_CONSTANT_MS = 40;
    static constexpr std::int64_t RESTART_GAP_MS = 250;

    // Counts the way this run's settings say (AppSettings; the rule unless told otherwise).
    RepetitionDetector();
    explicit RepetitionDetector(Counting counting);

    // With AUTO: smoothed for a live hardware source, the rule otherwise. A change of the way of
    // counting starts the filter afresh and keeps the phase. Other settings are kept as they are.
    void followSource(bool liveHardware);

    // Feeds one reading of the z axis, in g, taken at `timeMs` on the scheduler's clock. Returns true
    // when this reading completes a repetition.
    bool addReading(double z, std::int64_t timeMs);

    int face() const { return _face; }
    bool anguloMax() const { return _anguloMax; }
    // The way readings are counted now: RULE or SMOOTHED.
    Counting counting() const { return _counting; }
    // The value the thresholds saw last: the last reading, or the filtered level (0 before any).
    double level() const { return _level; }

private:
    // Runs the two steps of the rule on one value.
    bool cross(double value);
    // The smoothed level for a new reading; false while the median's window is not yet full.
    bool smooth(double z, std::int64_t timeMs);

    Counting _configured;
    Counting _counting;
    int _face = 1;
    bool _anguloMax = false;
    double _level = 0;

    // SMOOTHED only: the last three readings (oldest first), how many were seen (up to three), the
    // two filter stages and the time of the last reading.
    std::array<double, 3> _window{};
    int _seen = 0;
    double _stage1 = 0;
    double _stage2 = 0;
    std::int64_t _lastMs = 0;
};
