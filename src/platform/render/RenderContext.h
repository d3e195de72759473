#pragma once

#include <cstdint>

#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"

namespace platform {

// What display objects draw on: a cairo context whose transform maps the object's own
// coordinates to the target's pixels. Kept opaque so that headers above the platform name no
// cairo type; platform code reaches the context through cairo().
//
// `alpha` is an opacity the object multiplies into what it draws; the renderer passes a value
// below 1 only to objects whose drawing cannot overlap itself (see Painter), and 1 elsewhere.
class RenderContext {
public:
    explicit RenderContext(void* cairoContext) : _cairo(cairoContext) {}

    // A cairo_t*.
    void* cairo() const { return _cairo; }
    // The device scale (pixels per design unit), for hairlines and text hinting.
    double deviceScale() const { return _deviceScale; }
    void setDeviceScale(double scale) { _deviceScale = scale; }
    double alpha() const { return _alpha; }
    void setAlpha(double alpha) { _alpha = alpha; }
    // Bitmaps are drawn smoothed even where their own smoothing is off (BitmapData::draw).
    bool forceSmoothing() const { return _forceSmoothing; }
    void setForceSmoothing(bool value) { _forceSmoothing = value; }
    // The renderer's frame being drawn straight into its picture, where moving shapes may keep the
    // coverage of their fills (CoverageCache); 0 elsewhere.
    std::uint64_t coverageFrame() const { return _coverageFrame; }
    void setCoverageFrame(std::uint64_t frame) { _coverageFrame = frame; }

private:
    void* _cairo;
    double _deviceScale = 1;
    double _alpha = 1;
    bool _forceSmoothing = false;
    std::uint64_t _coverageFrame = 0;
};

}  // namespace platform
