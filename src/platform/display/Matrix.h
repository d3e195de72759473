#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace platform {

// A 2D affine transform, mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // The transform of a display object: scale, then rotate (degrees, clockwise on screen), then move.
    static Matrix fromComponents(double x, double y, double scaleX, double scaleY, double rotationDeg);

    // this applied first, then `then`.
    Matrix concat(const Matrix& then) const;
    // False (and the identity in `out`) when the matrix cannot be inverted.
    bool invert(Matrix& out) const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const Matrix&) const = default;
};

}  // namespace platform
