#pragma once

#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"

namespace platform {

// What display objects draw on: a cairo context whose transform maps the object's own
// coordinates to the target's pixels. Kept opaque so that headers above the platform name no
// cairo type; platform code reaches the context through cairo().
class RenderContext {
public:
    explicit RenderContext(void* cairoContext) : _cairo(cairoContext) {}

    // A cairo_t*.
    void* cairo() const { return _cairo; }
    // The device scale (pixels per design unit), for hairlines and text hinting.
    double deviceScale() const { return _deviceScale; }
    void setDeviceScale(double scale) { _deviceScale = scale; }

private:
    void* _cairo;
    double _deviceScale = 1;
};

}  // namespace platform
