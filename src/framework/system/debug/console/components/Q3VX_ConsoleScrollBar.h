#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/display/DisplayObject.h"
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

    // A pane's side of its scroll bar, for onScroll.
    struct Pane {
        std::int32_t& index;  // the first row shown
        std::int32_t length;
        bool empty;  // nothing to scroll: a dragged thumb goes back to the top
        std::int32_t visible;
        const platform::Rect& bounds;
        platform::DisplayObject* thumb;                 // the thumb's picture; may be null
        std::function<void()> stepped;                  // `index` moved by an up or down press
        std::function<void(std::int32_t row)> dragged;  // the row a dragged thumb stands for
    };
    // A scroll bar button's event (`kind` as Q3VX_GenericButton sends it): a press of up or down
    // moves the index by one row, a drag of the middle button picks the row under the thumb.
    static void onScroll(const std::string& kind, const std::string& buttonId, const Pane& pane);
};
