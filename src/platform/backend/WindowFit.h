#pragma once

namespace platform {

// The size a window opens at on a screen: a size that does not fit the screen's usable area
// (without panels and docks, less the window's own frame) is scaled down with its proportions
// kept, so that the whole design area stays in view; a size that fits is kept as it is.
class WindowFit {
public:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // An unknown usable area (a side not positive) leaves the size as it is; neither side of the
    // result is below 1.
    static Size fit(Size requested, Size usable);
};

}  // namespace platform
