#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/Point.h"

namespace platform {

// An axis-aligned rectangle; a width or height of 0 or less is empty.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0 && height > 0); }
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() &&
               y < o.bottom();
    }
    // The smallest rectangle holding both; an empty operand is ignored.
    Rect united(const Rect& o) const {
        if (o.isEmpty())
            return *this;
        if (isEmpty())
            return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t)
            return {};
        return {l, t, r - l, b - t};
    }
    Rect translated(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    // Appends to `out` the parts of this rectangle outside `cut`: itself when they do not meet, and
    // up to four bands (above, below, left, right) when they do.
    void subtract(const Rect& cut, std::vector<Rect>& out) const {
        if (isEmpty())
            return;
        Rect inside = intersected(cut);
        if (inside.isEmpty()) {
            out.push_back(*this);
            return;
        }
        auto keep = [&out](const Rect& r) {
            if (!r.isEmpty())
                out.push_back(r);
        };
        keep({x, y, width, inside.y - y});
        keep({x, inside.bottom(), width, bottom() - inside.bottom()});
        keep({x, inside.y, inside.x - x, inside.height});
        keep({inside.right(), inside.y, right() - inside.right(), inside.height});
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
