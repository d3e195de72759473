/*
 * Draws an outline around a given area and keeps that area, so that surround redraws only when it
 * changes.
 */
#include "framework/display/ui/Q3VX_FocusRing.h"

#include <algorithm>

Q3VX_FocusRing::Q3VX_FocusRing() {
    setName("mcFocusRing");
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
}

void Q3VX_FocusRing::surround(const platform::Rect& area) {
    if (area.isEmpty()) {
        hideRing();
        return;
    }
    if (area != _area) {
        _area = area;
        draw();
    }
    setVisible(true);
}

void Q3VX_FocusRing::hideRing() {
    setVisible(false);
    // Clearing the area makes the next non-empty surround redraw, even at the same place.
    _area = {};
}

void Q3VX_FocusRing::draw() {
    // The line's middle runs half its width outside the gap, so the whole line lies outside.
    const double out = GAP + LINE_WIDTH / 2;
    // For a 100 by 40 area, out is 5.5, the outline 111 by 51, and the radius min(28, 25.5) =
    // 25.5.
    const double width = _area.width + 2 * out, height = _area.height + 2 * out;
    const double radius = std::min(CORNER_RADIUS + GAP, height / 2);
    platform::Graphics& pen = graphics();
    pen.clear();
    pen.lineStyle(LINE_WIDTH, COLOR);
    pen.drawRoundRect(_area.x - out, _area.y - out, width, height, 2 * radius);
}
