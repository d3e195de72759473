#pragma once

#include "platform/display/Rect.h"

namespace platform {

// One glyph of a laid-out line as it is drawn: which glyph of which font, where its origin is and
// what its ink covers there. Two glyphs are the same drawing when font, glyph and origin agree.
struct TextGlyph {
    const void* font = nullptr;
    unsigned id = 0;
    double x = 0, y = 0;
    Rect ink;

    bool sameDrawing(const TextGlyph& o) const {
        return font == o.font && id == o.id && x == o.x && y == o.y;
    }
};

}  // namespace platform
