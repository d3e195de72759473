#pragma once

#include <vector>

#include "platform/display/Rect.h"

namespace platform {

// The changed area of a frame as a few rectangles rather than one: a clock in one corner and a
// slider in another cost two small redraws, not the whole screen between them.
//
// Overlapping rectangles are merged, and so are two whose common bounds waste little; beyond
// MAX_AREAS the two rectangles whose union adds the least are merged, so a frame never costs more
// than MAX_AREAS passes. Non-finite and empty rectangles are ignored.
class DamageRegion {
public:
    static constexpr std::size_t MAX_AREAS = 4;

    void add(const Rect& area);
    void clear() { _areas.clear(); }
    bool isEmpty() const { return _areas.empty(); }
    // The rectangles, none overlapping another.
    const std::vector<Rect>& areas() const { return _areas; }
    // The bounds of all of them.
    Rect bounds() const;

private:
    void mergeCheapestPair();

    std::vector<Rect> _areas;
};

}  // namespace platform
