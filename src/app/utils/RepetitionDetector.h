#pragma once

#include <cstdint>

// Turns accelerometer readings into repetitions of the exercise: one repetition is a rise of the
// z-axis acceleration strictly above ANGULO_MAX (g) followed, at any later time, by a fall strictly
// below ANGULO_MIN. Readings between the two thresholds, inclusive, change nothing, and further rises
// before the fall count nothing extra.
//
// Phase 1 waits for the rise and phase 2 for the fall; `anguloMax()` is true exactly in phase 2. A
// reading that is not a finite number is ignored. The training screen and the guided routine players
// share this class; each keeps its own count.
class RepetitionDetector {
public:
    static constexpr double ANGULO_MAX = 0.1;
    static constexpr double ANGULO_MIN = 0;

    // Feeds one reading of the z axis, in g, taken at `timeMs` on the scheduler's clock. Returns true
    // when this reading completes a repetition.
    bool addReading(double z, std::int64_t timeMs);

    int face() const { return _face; }
    bool anguloMax() const { return _anguloMax; }

private:
    int _face = 1;
    bool _anguloMax = false;
};
