#pragma once

#include <cstdint>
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
// object is drawn into a group and painted through the mask's drawing. An object that caches
// itself as a bitmap (DisplayObject::setCacheAsBitmap) is drawn from its kept picture, placed on
// whole pixels. With `occlusion`, the own drawing of an object that an opaque bitmap drawn after it
// hides completely is left out.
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
        // Skip drawing what an opaque bitmap drawn later covers whole pixel by pixel (the renderer's
        // frames, where a screen's picture slides over the next screen).
        bool occlusion = false;
        // The renderer's frame number (0: not a frame, as for snapshots). An object that caches
        // itself is drawn from its picture only in a frame in which it moved; at rest it is drawn
        // directly, exactly as without the cache.
        std::uint64_t frame = 0;
        // Skip a branch whose recorded area (DisplayObject::lastDrawnBounds, in the cull area's
        // space) misses the cull area without walking it: for the renderer's damaged areas, drawn
        // right after the display root brought the records up to date.
        bool cullByRecord = false;
        // Let moving shapes keep the coverage of their curved fills between frames (the renderer's
        // frame, not the pictures drawn for objects that cache themselves).
        bool keepCoverage = false;
    };

    // `cairo` is a cairo_t*.
    Painter(void* cairo, const Options& options);

    // Draws `object` with `transform` in place of its own local transform (from its coordinates to
    // the space of the cull area).
    void paint(const DisplayObject& object, const Matrix& transform);

    // Whether the first thing `root` draws is an opaque rectangle that covers `pixels` (target
    // pixels, whole) completely, so that clearing that area first is wasted work.
    static bool coversOpaque(const DisplayObject& root, const Matrix& toTarget, const Rect& pixels);
    // Whether the first thing `object` draws is an opaque upright rectangle, and which whole
    // target pixels it covers completely (or, without `whole`, the rectangle itself in the target);
    // `drawer`, when given, receives the object that draws it.
    static bool firstOpaqueRect(const DisplayObject& object, const Matrix& toTarget, Rect& pixels,
                                bool whole = true, const DisplayObject** drawer = nullptr);
    // An object that moves by copy is drawn with its origin on a whole target pixel, in frames and in
    // snapshots alike, so that every move of it is a whole number of pixels the renderer can copy.
    // `toTarget` maps the object's coordinates to target pixels; `base` is the painter's design
    // units to pixels. Objects are left where they are at less than half a pixel a unit (where the
    // damage's margin would not cover the rounding) and under a base that is not upright.
    static Matrix placedOnPixels(const DisplayObject& object, const Matrix& toTarget, const Matrix& base);
    // Whether a frame draws `object` at full opacity straight into the target: it and every parent
    // visible and opaque, without a mask or a kept picture, and none of them a mask.
    static bool drawnStraight(const DisplayObject& object);

private:
    void node(const DisplayObject& object, const Matrix& toSpace, double alpha);
    void drawSelfAndChildren(const DisplayObject& object, const Matrix& toSpace, double alpha);
    // Draws an object that caches itself from its kept picture, drawing the picture first where it
    // is missing, stale or made for another transform; false, with nothing drawn, where no picture
    // can be made (a transform that is not drawable, a picture over the size limit).
    void drawContentAndChildren(const DisplayObject& object, const Matrix& toSpace, double alpha);
    bool drawCached(const DisplayObject& object, const Matrix& toSpace, double alpha);
    void drawMasked(const DisplayObject& object, const Matrix& toSpace, double alpha);
    // Draws an object masked by an opaque upright rectangle as a plain clip; false, with nothing
    // drawn, for any other mask (which needs the groups of drawMasked).
    bool clipToRectMask(const DisplayObject& object, const Matrix& toSpace, const DisplayObject& mask,
                        const Matrix& maskToSpace, const Rect& bounds);
    // Saves the cairo state, clips to `bounds` (in space) and draws the object, fully opaque, into
    // a new group, which the caller pops and restores; false, with nothing begun, when `bounds`
    // is empty or outside the cull area.
    bool beginGroup(const DisplayObject& object, const Matrix& toSpace, const Rect& bounds);
    // Finds the opaque, upright bitmaps that will certainly be drawn at full opacity, with the
    // whole target pixels each covers.
    void collectOccluders(const DisplayObject& object, const Matrix& toSpace, int depth);
    // Whether an area (in the space of the cull area), as far as it lies in the cull area, is
    // under an occluder not drawn yet.
    bool occluded(const Rect& area) const;
    // Drops the occluders up to `object` once it is drawn.
    void passOccluder(const DisplayObject& object);
    // In a damaged area (cullByRecord), clips what is drawn before the remaining occluders to the
    // part of the cull area they leave visible, so that an object partly under an opaque bitmap
    // paints only the pixels that stay visible. The clip is set at the painter's outer level, which
    // is where every occluder is drawn.
    void clipOutOccluders();
    // Whether `object` masks an object of the tree being painted (the object given to paint()).
    bool isMask(const DisplayObject* object) const;
    bool culledByRecord(const DisplayObject& object) const;
    // `toSpace` with the object's origin on a whole target pixel where placedOnPixels asks for it.
    Matrix placed(const DisplayObject& object, const Matrix& toSpace) const;
    bool canFoldAlpha(const DisplayObject& object) const;
    void setMatrix(const Matrix& toSpace);

    void* _cairo;
    Options _options;
    const DisplayObject* _root = nullptr;  // the object given to paint()
    // What placing the objects being walked on whole pixels moved them by against their records, in
    // the cull area's space.
    Point _recordShift;
    struct Occluder {
        const DisplayObject* object;
        Rect device;
    };
    std::vector<Occluder> _occluders;
    bool _occluderClip = false;  // clipOutOccluders() saved the cairo state
    int _maskDepth = 0;          // inside a mask's drawing, whose records may be stale
};

}  // namespace platform
