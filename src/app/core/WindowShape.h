#pragma once

// The shape of the app's window on a desktop. The smallest text of the app's screens is
// SMALLEST_TEXT design units high; the window may not be made so small that such a text is drawn
// below MIN_TEXT_PIXELS, which gives its minimum size. A first run (no size remembered or asked
// for) opens FIRST_SCREEN_SHARE of the screen's height high, in the design's proportions.
// The debug console's own texts are smaller; it is a developer's tool and is not counted.
class WindowShape {
public:
    static constexpr int DESIGN_WIDTH = 640;
    static constexpr int DESIGN_HEIGHT = 1136;
    static constexpr double SMALLEST_TEXT = 13;
    static constexpr double MIN_TEXT_PIXELS = 8;
    static constexpr double FIRST_SCREEN_SHARE = 0.8;

    struct Size {
        int width = 0;
        int height = 0;
    };

    // The smallest window, rounded up to whole pixels: 394 × 700.
    static Size minimum();
};
