#include "app/utils/RepetitionDetector.h"

#include <cmath>

bool RepetitionDetector::addReading(double z, std::int64_t /*timeMs*/) {
    if (!std::isfinite(z))
        return false;
    // The two steps run in this order on every reading; no value is both above ANGULO_MAX and below
    // ANGULO_MIN, so one reading completes at most one of them.
    if (_face == 1 && z > ANGULO_MAX) {
        _anguloMax = true;
        _face = 2;
    }
    if (_anguloMax && _face == 2 && z < ANGULO_MIN) {
        _face = 1;
        _anguloMax = false;
        return true;
    }
    return false;
}
