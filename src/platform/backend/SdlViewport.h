#pragma once

#include "platform/display/Point.h"

namespace platform {

// How the design area lies in the window: stretched to fill it exactly, each axis on its own
// (proportions are not kept, nothing is cut off, no border), anchored top-left.
//
// The window has two sizes: in window coordinates, which pointer events use, and in pixels, which
// differ on a high-density screen. The frame is drawn at the pixel size so that text stays sharp.
// Before the first setWindowSize the window is taken to be the design area itself.
class SdlViewport {
public:
    SdlViewport(int designWidth, int designHeight);

    // Returns false, and keeps the previous sizes, when a side is not positive (a minimised
    // window reports 0).
    bool setWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    int designWidth() const { return _designWidth; }
    int designHeight() const { return _designHeight; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    // Pixels per design unit along each axis; the design size times the scale never exceeds the
    // pixel size, so that a frame sized by rounding up matches the window's pixels exactly.
    double scaleX() const { return fitScale(_pixelWidth, _designWidth); }
    double scaleY() const { return fitScale(_pixelHeight, _designHeight); }

    // A point in window coordinates, in design units.
    Point windowToDesign(double x, double y) const;
    // A touch position normalised to the window (0 to 1 on each axis), in design units.
    Point fingerToDesign(double x, double y) const;

private:
    static double fitScale(int pixels, int design);

    int _designWidth, _designHeight;
    int _width, _height;
    int _pixelWidth, _pixelHeight;
};

}  // namespace platform
