#pragma once

namespace platform {

// Easing curves: each maps the elapsed fraction of a tween (0 to 1) to the fraction of the way
// covered, with exactly 0 at the start and exactly 1 at the end.
enum class Ease {
    LINEAR,
    QUAD_IN,
    QUAD_OUT,  // the tween engine's default
    QUAD_IN_OUT,
    EXPO_IN,
    EXPO_OUT,  // 1 − 2^(−10 t)
    EXPO_IN_OUT,
};

class Easing {
public:
    // `t` outside [0, 1] is clamped; NaN counts as 0.
    static double apply(Ease ease, double t);
};

}  // namespace platform
