/*
 * Derives the smallest window from text legibility: 640 × 8 / 13 = 393.8, hence 394.
 */
#include "app/core/WindowShape.h"

#include <cmath>

WindowShape::Size WindowShape::minimum() {
    const double scale = MIN_TEXT_PIXELS / SMALLEST_TEXT;
    return {int(std::ceil(DESIGN_WIDTH * scale)), int(std::ceil(DESIGN_HEIGHT * scale))};
}
