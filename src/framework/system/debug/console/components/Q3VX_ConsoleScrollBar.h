#pragma once

#include <cstdint>
#include <string>

#include "platform/display/Rect.h"

// The arithmetic the console's three scrolled panes share: where the thumb of a list's scroll bar
// stands for the first row shown, which row a dragged thumb stands for, and the step of the up and
// down buttons. `bounds` is the thumb's track (its y and height); `length` is the list's length and
// `visible` the number of rows a page shows.
class Q3VX_ConsoleScrollBar {
public:
    // The thumb's y: at the top while the list fits, at the bottom once the last page is shown.
    static double thumbY(std::int32_t index, std::int32_t length, std::int32_t visible,
                         const platform::Rect& bounds);
    // The first row a thumb at `y` stands for, rounded to the nearest row.
    static std::int32_t indexAt(double y, std::int32_t length, std::int32_t visible,
                                const platform::Rect& bounds);
    // +1 for the down button's id, -1 for the up button's, 0 for any other.
    static std::int32_t step(const std::string& buttonId);
};
