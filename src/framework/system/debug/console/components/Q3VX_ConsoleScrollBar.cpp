/*
 * Converts between list rows and thumb positions and turns button events into changes of a pane's
 * first row. It keeps no state: onScroll changes the index through the pane's reference or hands
 * over a row, and the pane's callbacks do the redrawing.
 */
#include "framework/system/debug/console/components/Q3VX_ConsoleScrollBar.h"

#include <algorithm>
#include <cmath>

#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/display/ui/components/Q3VX_GenericDragButton.h"
#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"

double Q3VX_ConsoleScrollBar::thumbY(std::int32_t index, std::int32_t length, std::int32_t visible,
                                     const platform::Rect& bounds) {
    const double top = bounds.y, height = bounds.height;
    const std::int32_t scrollable = length - visible;
    // This also keeps the division below from having a zero divisor.
    if (scrollable <= 0)
        return top;
    if (index >= scrollable)
        return top + height;
    return std::clamp(static_cast<double>(index) / scrollable * height + top, top, top + height);
}

std::int32_t Q3VX_ConsoleScrollBar::indexAt(double y, std::int32_t length, std::int32_t visible,
                                            const platform::Rect& bounds) {
    // With 20 rows, 15 visible and a track from 17.85 of height 218.1, y = 130 gives 2.57 and so
    // row 3. The result is not limited here; the receiving pane must do that.
    const double at = static_cast<double>(length - visible) * ((y - bounds.y) / bounds.height);
    return static_cast<std::int32_t>(std::floor(at + 0.5));
}

std::int32_t Q3VX_ConsoleScrollBar::step(const std::string& buttonId) {
    if (buttonId == Q3VX_ConsoleGenericConstants::DOWN_ID)
        return 1;
    if (buttonId == Q3VX_ConsoleGenericConstants::UP_ID)
        return -1;
    return 0;
}

void Q3VX_ConsoleScrollBar::onScroll(const std::string& kind, const std::string& buttonId, const Pane& pane) {
    if (kind == Q3VX_GenericButton::MOUSE_DOWN) {
        const std::int32_t by = step(buttonId);
        if (by == 0)
            return;
        // The index may now be -1 or past the last page, so stepped has to bring it back into
        // range.
        pane.index += by;
        pane.stepped();
    } else if (kind == Q3VX_GenericDragButton::MOUSE_DRAG &&
               buttonId == Q3VX_ConsoleGenericConstants::MIDDLE_ID) {
        if (pane.empty) {
            if (pane.thumb)
                pane.thumb->setY(pane.bounds.y);
            return;
        }
        const double y = pane.thumb ? pane.thumb->y() : pane.bounds.y;
        pane.dragged(indexAt(y, pane.length, pane.visible, pane.bounds));
    }
}
