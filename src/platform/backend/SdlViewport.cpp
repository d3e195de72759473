#include "platform/backend/SdlViewport.h"

#include <algorithm>
#include <cmath>

namespace platform {

SdlViewport::SdlViewport(int designWidth, int designHeight)
    : _designWidth(std::max(designWidth, 1)),
      _designHeight(std::max(designHeight, 1)),
      _width(_designWidth),
      _height(_designHeight),
      _pixelWidth(_designWidth),
      _pixelHeight(_designHeight) {}

bool SdlViewport::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    if (width <= 0 || height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        return false;
    }
    _width = width;
    _height = height;
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
    return true;
}

double SdlViewport::fitScale(int pixels, int design) {
    double scale = double(pixels) / design;
    // The quotient may be rounded up by half an ulp, and rounding the frame up would then add a row.
    while (scale * design > pixels) {
        scale = std::nextafter(scale, 0.0);
    }
    return scale;
}

Point SdlViewport::windowToDesign(double x, double y) const {
    return {x * _designWidth / _width, y * _designHeight / _height};
}

Point SdlViewport::fingerToDesign(double x, double y) const {
    return {x * _designWidth, y * _designHeight};
}

}  // namespace platform
