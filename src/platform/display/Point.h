#pragma once

#include <cmath>

namespace platform {

// A point or a vector in some object's coordinates.
struct Point {
    double x = 0;
    double y = 0;

    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
    bool operator==(const Point&) const = default;
};

}  // namespace platform
