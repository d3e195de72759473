#pragma once

#include <cstdint>

#include "platform/display/DisplayContainer.h"
#include "platform/display/Rect.h"

// The keyboard focus ring: a rounded outline drawn just outside an area of the display root, in the
// accent colour. It draws only its own outline and takes no pointer input, so it can lie over
// everything on the top layer. Moving it to the area it already shows changes nothing, so an
// unchanged ring costs no redrawing.
//
// Defaults: hidden, LINE_WIDTH design units wide, GAP units off the area, corners of the buttons'
// own radius (never rounder than half the ring's height).
class Q3VX_FocusRing : public platform::DisplayContainer {
public:
    static constexpr std::uint32_t COLOR = 0xCEDE00;
    static constexpr double LINE_WIDTH = 3;
    static constexpr double GAP = 4;
    static constexpr double CORNER_RADIUS = 24;

    Q3VX_FocusRing();

    // Shows the ring around `area` (display-root coordinates); an empty area hides it.
    void surround(const platform::Rect& area);
    void hideRing();
    bool isShown() const { return visible(); }
    // The area the ring surrounds now (empty while hidden).
    const platform::Rect& area() const { return _area; }

private:
    void draw();

    platform::Rect _area;
};
