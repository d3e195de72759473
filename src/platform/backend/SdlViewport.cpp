#include "platform/backend/SdlViewport.h"

#include <algorithm>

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

Point SdlViewport::windowToDesign(double x, double y) const {
    return {x * _designWidth / _width, y * _designHeight / _height};
}

Point SdlViewport::fingerToDesign(double x, double y) const {
    return {x * _designWidth, y * _designHeight};
}

}  // namespace platform
