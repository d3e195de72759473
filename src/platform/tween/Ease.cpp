/*
 * Turns a tween's elapsed fraction into eased progress; the two guards settle everything outside
 * the open range 0 to 1, so the curves see only values strictly between.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace platform {

double Easing::apply(Ease ease, double t) {
    if (!(t > 0)) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::QUAD_IN:
            return t * t;
        case Ease::QUAD_OUT:
            return t * (2 - t);
        case Ease::QUAD_IN_OUT:
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        // Near t = 0 this gives 2^-10, about 0.001, so the exact 0 at the start comes from the
        // guard above.
        case Ease::EXPO_IN:
            return std::pow(2.0, 10 * (t - 1));
        case Ease::EXPO_OUT:
            return 1 - std::pow(2.0, -10 * t);
        case Ease::EXPO_IN_OUT:
            return t < 0.5 ? 0.5 * std::pow(2.0, 20 * t - 10) : 1 - 0.5 * std::pow(2.0, -20 * t + 10);
    }
    return t;
}

}  // namespace platform
