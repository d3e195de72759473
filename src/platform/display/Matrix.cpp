/*
 * Builds, chains and inverts affine transforms and maps rectangles through them.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

Matrix Matrix::fromComponents(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    if (rotationDeg == 0) {
        return {scaleX, 0, 0, scaleY, x, y};
    }
    double radians = rotationDeg * std::numbers::pi / 180.0;
    double cosine = std::cos(radians), sine = std::sin(radians);
    return {cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY, x, y};
}

// Scaling by 2 and then moving by 5 takes x = 1 to 7; the other order gives 12.
Matrix Matrix::concat(const Matrix& m) const {
    return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
            c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

bool Matrix::invert(Matrix& out) const {
    double det = a * d - b * c;
    // Only an exact zero or a non-finite determinant is refused.
    if (det == 0 || !std::isfinite(det)) {
        out = Matrix{};
        return false;
    }
    out = {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    return true;
}

Rect Matrix::apply(const Rect& r) const {
    // Rotation can make any corner the outermost, so all four are mapped: a quarter turn takes {0,
    // 0, 10, 5} to {-5, 0, 5, 10}.
    Point corners[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                        apply(Point{r.right(), r.bottom()})};
    double l = corners[0].x, t = corners[0].y, rt = l, bt = t;
    for (const Point& p : corners) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        rt = std::max(rt, p.x);
        bt = std::max(bt, p.y);
    }
    return {l, t, rt - l, bt - t};
}

}  // namespace platform
