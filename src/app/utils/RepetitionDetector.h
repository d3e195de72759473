#pragma once

#include <cstdint>

#include "app/data/AppOptions.h"
#include "app/utils/BlowGuard.h"
#include "app/utils/RepetitionFilter.h"
#include "app/utils/SettleWatch.h"
#include "platform/sensors/Accelerometer.h"
#include "platform/sensors/AccelerometerReading.h"

// Turns accelerometer readings into repetitions of the exercise: one repetition is a rise of the
// z-axis acceleration strictly above ANGULO_MAX (g) followed, at any later time, by a fall strictly
// below ANGULO_MIN. Readings between the two thresholds, inclusive, change nothing, and further rises
// before the fall count nothing extra.
//
// Phase 1 waits for the rise and phase 2 for the fall; `anguloMax()` is true exactly in phase 2. The
// training screen and the guided routine players share this class; each keeps its own count.
//
// No reading counts that is not one: any value not a finite number or beyond ±MAX_G (no phone
// measures more), or a reading stamped earlier than the one before. A stamp earlier by more than
// RESTART_GAP_MS is a new timeline (a source that started again) and is taken.
//
// Two ways of counting (the "counting" setting):
// - RULE compares every reading itself with the thresholds.
// - SMOOTHED compares a filtered level instead (RepetitionFilter), so that sensor noise, hand tremor
//   and single-reading spikes count nothing, and adds two guards real use needs: readings during a
//   blow are dropped (BlowGuard), and nothing counts until the phone has settled on the device
//   (SettleWatch), so that putting it there is no repetition. The filter starts afresh after a gap
//   of more than RESTART_GAP_MS (a paused sensor), so nothing from before the gap lingers; the phase
//   and the settling are kept. A repetition is reported some 40 ms after the reading that crossed
//   plus one reading, the lag of the filter.
// `isSettled()` says whether readings count yet; with RULE they always do. AUTO (the default)
// chooses between the two by the source (countingFor()).
class RepetitionDetector {
public:
    using Counting = AppOptions::Counting;

    static constexpr double ANGULO_MAX = 0.1;
    static constexpr double ANGULO_MIN = 0;
    static constexpr double MAX_G = 16;
    static constexpr std::int64_t RESTART_GAP_MS = 250;
    // How far below ANGULO_MAX the smoothed level may peak and still be a rise: the filter and what
    // noise is left in it take up to this much off a short peak that just crosses ANGULO_MAX.
    static constexpr double PEAK_MARGIN_G = 0.02;

    // Counts the way this run's settings say (AppSettings), AUTO taken as for a source that is no
    // hardware: the rule.
    RepetitionDetector();
    // AUTO counts by the rule here; countingFor() resolves it for a source.
    explicit RepetitionDetector(Counting counting);

    // How the run's setting counts the readings of `source` (none: as no hardware): AUTO is SMOOTHED
    // for a hardware sensor and RULE for any other.
    static Counting countingFor(const platform::Accelerometer* source);

    // Feeds one reading taken at `reading.timeMs` on the scheduler's clock. Returns true when this
    // reading completes a repetition.
    bool addReading(const platform::AccelerometerReading& reading);
    // The same for a source that gives the z axis alone, in g: the smoothed counting then judges
    // blows and settling by z only.
    bool addReading(double z, std::int64_t timeMs);

    int face() const { return _face; }
    bool anguloMax() const { return _anguloMax; }
    Counting counting() const { return _counting; }
    bool isSettled() const { return _counting == Counting::RULE || _settle.settled(); }
    // The value the thresholds saw last: the last reading, or the filtered level (0 before any).
    double level() const { return _level; }

private:
    bool add(const platform::AccelerometerReading& reading, bool vector);
    // False for a reading that must not count; restarts the filter when the stream starts anew.
    bool inOrder(std::int64_t timeMs);
    bool smoothed(const platform::AccelerometerReading& reading, bool vector);
    // Runs the two steps of the rule on one value, the rise being one above `riseAbove`.
    bool cross(double value, double riseAbove);

    Counting _counting;
    int _face = 1;
    bool _anguloMax = false;
    double _level = 0;
    bool _hasTime = false;
    std::int64_t _lastMs = 0;

    // SMOOTHED only.
    RepetitionFilter _filter;
    BlowGuard _guard;
    SettleWatch _settle;
};
