#include "platform/display/DamageRegion.h"

#include <limits>

namespace platform {

namespace {

double areaOf(const Rect& r) {
    return r.width * r.height;
}

// What drawing the common bounds of two rectangles costs beyond drawing each of them.
double waste(const Rect& a, const Rect& b) {
    return areaOf(a.united(b)) - areaOf(a) - areaOf(b);
}

// Two rectangles are drawn as one where that costs at most this many extra units, or where they
// overlap (their overlap would otherwise be drawn twice).
constexpr double SMALL_WASTE = 64 * 64;

bool worthMerging(const Rect& a, const Rect& b) {
    return a.intersects(b) || waste(a, b) <= SMALL_WASTE;
}

}  // namespace

void DamageRegion::add(const Rect& area) {
    if (area.isEmpty() || !area.isFinite())
        return;
    Rect grown = area;
    // A merge can make the rectangle meet others it did not meet before.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = _areas.begin(); it != _areas.end(); ++it) {
            if (worthMerging(*it, grown)) {
                grown = grown.united(*it);
                _areas.erase(it);
                merged = true;
                break;
            }
        }
    }
    _areas.push_back(grown);
    if (_areas.size() > MAX_AREAS)
        mergeCheapestPair();
}

void DamageRegion::mergeCheapestPair() {
    std::size_t bestA = 0, bestB = 1;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t a = 0; a < _areas.size(); ++a) {
        for (std::size_t b = a + 1; b < _areas.size(); ++b) {
            double cost = waste(_areas[a], _areas[b]);
            if (cost < best) {
                best = cost;
                bestA = a;
                bestB = b;
            }
        }
    }
    Rect merged = _areas[bestA].united(_areas[bestB]);
    _areas.erase(_areas.begin() + bestB);
    _areas.erase(_areas.begin() + bestA);
    // The merged rectangle may now overlap a third one.
    add(merged);
}

Rect DamageRegion::bounds() const {
    Rect all;
    for (const Rect& r : _areas)
        all = all.united(r);
    return all;
}

}  // namespace platform
