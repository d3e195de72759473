#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"

namespace platform {

// Walks a display object and its children and draws them on a cairo context; shared by the
// renderer (frames) and BitmapData::draw (snapshots).
//
// Invisible branches and branches with alpha 0 are skipped, and so is any object that serves as
// another's mask. Alpha below 1 is folded into the colours of an object that paints each pixel at
// most once (a single-path shape, a bitmap, a container holding one such object); anything else
// is drawn into an offscreen group clipped to its bounds and painted with the alpha. A masked
// object is drawn into a group and painted through the mask's drawing.
class Painter {
public:
    struct Options {
        // Design units to target pixels.
        Matrix base;
        double deviceScale = 1;
        bool forceSmoothing = false;
        // Only objects whose bounds meet this area (in the coordinates `paint` maps from the
        // object's parent; empty: everything) are drawn.
        Rect cull;
        // Draw the object given to paint() even when it is hidden or transparent, at full opacity
        // (a snapshot of the object as it is in itself); its children keep theirs.
        bool ignoreOwnLook = false;
    };

    // `cairo` is a cairo_t*.
    Painter(void* cairo, const Options& options);

    // Draws `object` with `transform` in place of its own local transform (from its coordinates to
    // the space of the cull area).
    void paint(const DisplayObject& object, const Matrix& transform);

    // Whether the first thing `root` draws is an opaque rectangle that covers `pixels` (target
    // pixels, whole) completely, so that clearing that area first is wasted work.
    static bool coversOpaque(const DisplayObject& root, const Matrix& toTarget, const Rect& pixels);

private:
    void node(const DisplayObject& object, const Matrix& toSpace, double alpha);
    void drawSelfAndChildren(const DisplayObject& object, const Matrix& toSpace, double alpha);
    void drawMasked(const DisplayObject& object, const Matrix& toSpace, double alpha);
    // Draws an object masked by an opaque upright rectangle as a plain clip; false, with nothing
    // drawn, for any other mask (which needs the groups of drawMasked).
    bool clipToRectMask(const DisplayObject& object, const Matrix& toSpace, const DisplayObject& mask,
                        const Matrix& maskToSpace, const Rect& bounds);
    // Saves the cairo state, clips to `bounds` (in space) and draws the object, fully opaque, into
    // a new group, which the caller pops and restores; false, with nothing begun, when `bounds`
    // is empty or outside the cull area.
    bool beginGroup(const DisplayObject& object, const Matrix& toSpace, const Rect& bounds);
    void collectMasks(const DisplayObject& object);
    bool isMask(const DisplayObject* object) const;
    bool canFoldAlpha(const DisplayObject& object) const;
    void setMatrix(const Matrix& toSpace);

    void* _cairo;
    Options _options;
    std::vector<const DisplayObject*> _masks;
};

}  // namespace platform
