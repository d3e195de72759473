#include "platform/backend/SdlViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

SdlViewport::SdlViewport(int designWidth, int designHeight, Settings::Scaling scaling)
    : _designWidth(std::max(designWidth, 1)),
      _designHeight(std::max(designHeight, 1)),
      _scaling(scaling),
      _width(_designWidth),
      _height(_designHeight),
      _pixelWidth(_designWidth),
      _pixelHeight(_designHeight) {
    placeArea();
}

bool SdlViewport::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    if (width <= 0 || height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        return false;
    }
    _width = width;
    _height = height;
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
    placeArea();
    return true;
}

void SdlViewport::placeArea() {
    if (_scaling == Settings::Scaling::STRETCH) {
        _area = {0, 0, _pixelWidth, _pixelHeight};
        return;
    }
    // The side that limits the size is filled; the other is the design's proportion of it, rounded
    // to whole pixels, with the bars shared out evenly (an odd pixel goes to the far bar).
    const std::int64_t wide = std::int64_t(_pixelWidth) * _designHeight;
    const std::int64_t tall = std::int64_t(_pixelHeight) * _designWidth;
    if (wide <= tall) {
        int height = int(std::llround(double(_pixelWidth) * _designHeight / _designWidth));
        height = std::clamp(height, 1, _pixelHeight);
        _area = {0, (_pixelHeight - height) / 2, _pixelWidth, height};
    } else {
        int width = int(std::llround(double(_pixelHeight) * _designWidth / _designHeight));
        width = std::clamp(width, 1, _pixelWidth);
        _area = {(_pixelWidth - width) / 2, 0, width, _pixelHeight};
    }
}

double SdlViewport::fitScale(int pixels, int design) {
    double scale = double(pixels) / design;
    // The quotient may be rounded up by half an ulp, and rounding the frame up would then add a row.
    while (scale * design > pixels) {
        scale = std::nextafter(scale, 0.0);
    }
    return scale;
}

Point SdlViewport::pixelToDesign(double x, double y) const {
    return {(x - _area.x) * _designWidth / _area.width, (y - _area.y) * _designHeight / _area.height};
}

Point SdlViewport::windowToDesign(double x, double y) const {
    return pixelToDesign(x * _pixelWidth / _width, y * _pixelHeight / _height);
}

Point SdlViewport::fingerToDesign(double x, double y) const {
    return pixelToDesign(x * _pixelWidth, y * _pixelHeight);
}

Rect SdlViewport::designToWindow(const Rect& design) const {
    const double scaleX = double(_area.width) / _designWidth * _width / _pixelWidth;
    const double scaleY = double(_area.height) / _designHeight * _height / _pixelHeight;
    return {(_area.x + design.x * _area.width / _designWidth) * _width / _pixelWidth,
            (_area.y + design.y * _area.height / _designHeight) * _height / _pixelHeight,
            design.width * scaleX, design.height * scaleY};
}

}  // namespace platform
