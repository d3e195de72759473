#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Rect.h"

namespace platform {

// Draws a display root into an ARGB32 frame of (design size × scale) pixels and keeps the frame
// between calls, redrawing only the damaged area. Invisible branches and branches with alpha 0
// are skipped; an offscreen group is used only where alpha < 1 or a mask needs it.
class Renderer {
public:
    // A bad scale (not positive, not finite, or a frame over BitmapData::MAX_SIDE) is taken as 1,
    // and a bad size as 1 × 1, so that a frame always exists.
    Renderer(int designWidth, int designHeight, double scale = 1.0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Pixels the frame may be drawn straight into instead of memory of its own (a window's own
    // picture, which then needs no copy): 32-bit rows `stride` bytes apart, room for width × height.
    struct Target {
        std::uint8_t* pixels = nullptr;
        int stride = 0;
        int width = 0;
        int height = 0;
    };

    // Changes the pixel size (the next frame is a full redraw); bad sizes and scales (as above)
    // are ignored and keep the frame as it is. With a target the frame fits in, the frame is drawn
    // into the target's pixels, which must stay until the next resize; a frame kept over a
    // target's pixels when a resize is refused is moved into memory of its own.
    void resize(int designWidth, int designHeight, double scaleX, double scaleY);
    void resize(int designWidth, int designHeight, double scaleX, double scaleY, const Target& target);
    bool drawsIntoTarget() const { return _inTarget; }
    // Redraws what changed, each damaged area on its own; returns the bounds of the redrawn areas
    // in pixels (empty when nothing changed). An object that moves by copy and was only moved, by
    // whole pixels, has the pixels it covers whole and opaquely moved in the frame instead; the
    // area around them and whatever lies above them is drawn again (the bounds returned include
    // the moved pixels).
    Rect render(DisplayRoot& root);
    // Redraws everything.
    void renderAll(DisplayRoot& root);

    // The colour (0xAARRGGBB) of the frame where nothing is drawn; opaque black by default.
    void setBackgroundColor(std::uint32_t argb) {
        _background = argb;
        _fullRedraw = true;
    }

    const BitmapData& frame() const { return *_frame; }
    int pixelWidth() const;
    int pixelHeight() const;

private:
    // The frame for a size, over the target when it fits; nullptr for a size refused.
    std::shared_ptr<BitmapData> makeFrame(int designWidth, int designHeight, double scaleX, double scaleY,
                                          const Target& target, bool& inTarget);
    // Draws from now on into `frame`, the whole of it at the next render.
    void adopt(std::shared_ptr<BitmapData> frame, bool inTarget);
    void drawArea(DisplayRoot& root, const Rect& pixels);
    // A damaged design area in whole pixels within the frame, so that no antialiased edge is left
    // half drawn.
    Rect toPixels(const Rect& area) const;
    // Copies the moved object's pixels where that gives the picture a redraw would, adding to
    // `areas` (pixels) what must still be drawn; returns the copied area (empty when it copied
    // nothing and added the move's whole area instead).
    Rect copyMove(DisplayRoot& root, const DisplayRoot::Move& move, std::vector<Rect>& areas);
    // The parts of a moving panel's antialiased edges (`outward` less `inner`, pixels where it is
    // now) that lie, now and `dx`, `dy` back, on the screen's opaque background with nothing else
    // drawn below the panel there: they are the panel's own drawing over the same colour, and move
    // with it unchanged.
    std::vector<Rect> movingEdges(DisplayRoot& root, const DisplayObject& object, const Rect& outward,
                                  const Rect& inner, double dx, double dy) const;

    int _designWidth, _designHeight;
    double _scaleX, _scaleY;
    std::shared_ptr<BitmapData> _frame;
    bool _inTarget = false;  // _frame is over a Target's pixels
    void* _cairo = nullptr;  // a cairo_t* on the frame, kept between frames
    std::uint32_t _background = 0xFF000000;
    bool _fullRedraw = true;
    std::uint64_t _frameNumber = 0;  // counts render() calls; objects that cache themselves use it
};

}  // namespace platform
