#pragma once

#include <memory>

#include "platform/display/Point.h"

namespace platform {
class BitmapData;
}

// One rendered frame: the bitmap, and the place inside it of the rendered object's own origin. To
// show the frame where the object stood, draw the bitmap at the object's position minus `point`.
class Q3VX_FrameBitmapData {
public:
    Q3VX_FrameBitmapData(std::shared_ptr<platform::BitmapData> bitmap, platform::Point origin)
        : bData(std::move(bitmap)), point(origin) {}

    // Frees the bitmap and drops both fields; a second call does nothing.
    void destroy() {
        bData.reset();
        point = {};
    }

    std::shared_ptr<platform::BitmapData> bData;
    platform::Point point;
};
