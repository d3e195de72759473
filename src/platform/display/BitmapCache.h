#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"

namespace platform {

// The picture a display object is drawn from while it caches itself as a bitmap (see
// DisplayObject::setCacheAsBitmap), with what it was drawn for. The picture holds the object and
// its children at full opacity through `linear` (the transform to the target without its whole
// pixels of translation), with its top-left corner at (`left`, `top`) pixels from where that
// transform puts the object's origin. Any change inside the object makes it stale; the renderer
// draws it again on its next use.
struct BitmapCache {
    std::shared_ptr<BitmapData> picture;
    Matrix linear;  // the transform to the target's pixels without its whole-pixel translation
    int left = 0, top = 0;
    bool stale = true;
    // Where the object was last put (its translation in target pixels) and in which frame that
    // place changed: the picture is used only in frames where the object moves.
    bool placed = false;
    double placeX = 0, placeY = 0;
    std::uint64_t movedInFrame = 0;
};

}  // namespace platform
