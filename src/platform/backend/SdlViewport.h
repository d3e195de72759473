#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/settings/Settings.h"

namespace platform {

// How the design area lies in the window: stretched to fill it exactly, each axis on its own
// (proportions are not kept, nothing is cut off, no border), anchored top-left; or letterboxed:
// as large as it fits with its proportions kept, centred, the rest of the window left as bars.
//
// The window has two sizes: in window coordinates, which pointer events use, and in pixels, which
// differ on a high-density screen. The frame is drawn at the pixel size of the area it covers, so
// that text stays sharp. Before the first setWindowSize the window is taken to be the design area
// itself.
class SdlViewport {
public:
    // The part of the window's pixels that shows the design area.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    SdlViewport(int designWidth, int designHeight, Settings::Scaling scaling = Settings::Scaling::STRETCH);

    // Returns false, and keeps the previous sizes, when a side is not positive (a minimised
    // window reports 0).
    bool setWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    Settings::Scaling scaling() const { return _scaling; }
    int designWidth() const { return _designWidth; }
    int designHeight() const { return _designHeight; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    const Area& area() const { return _area; }
    // Pixels per design unit along each axis; the design size times the scale never exceeds the
    // area's size, so that a frame sized by rounding up matches the area's pixels exactly.
    double scaleX() const { return fitScale(_area.width, _designWidth); }
    double scaleY() const { return fitScale(_area.height, _designHeight); }

    // A point in window coordinates, in design units (outside the design area over a bar).
    Point windowToDesign(double x, double y) const;
    // A touch position normalised to the window (0 to 1 on each axis), in design units.
    Point fingerToDesign(double x, double y) const;
    // A rectangle in design units, in window coordinates.
    Rect designToWindow(const Rect& design) const;

private:
    static double fitScale(int pixels, int design);
    void placeArea();
    Point pixelToDesign(double x, double y) const;

    int _designWidth, _designHeight;
    Settings::Scaling _scaling;
    int _width, _height;
    int _pixelWidth, _pixelHeight;
    Area _area;
};

}  // namespace platform
