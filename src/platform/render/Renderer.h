#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Rect.h"

namespace platform {

class DisplayRoot;

// Draws a display root into an ARGB32 frame of (design size × scale) pixels and keeps the frame
// between calls, redrawing only the damaged area. Invisible branches and branches with alpha 0
// are skipped; an offscreen group is used only where alpha < 1 or a mask needs it.
class Renderer {
public:
    Renderer(int designWidth, int designHeight, double scale = 1.0);
    ~Renderer();

    // Changes the pixel size (the next frame is a full redraw).
    void resize(int designWidth, int designHeight, double scaleX, double scaleY);
    // Redraws what changed; returns the redrawn area in pixels (empty when nothing changed).
    Rect render(DisplayRoot& root);
    // Redraws everything.
    void renderAll(DisplayRoot& root);

    const BitmapData& frame() const { return *_frame; }
    std::shared_ptr<BitmapData> frameData() const { return _frame; }
    int pixelWidth() const;
    int pixelHeight() const;

private:
    void drawArea(DisplayRoot& root, const Rect& designArea);

    int _designWidth, _designHeight;
    double _scaleX, _scaleY;
    std::shared_ptr<BitmapData> _frame;
    bool _fullRedraw = true;
};

}  // namespace platform
