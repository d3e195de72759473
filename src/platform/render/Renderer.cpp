#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/DisplayRoot.h"
#include "platform/render/Painter.h"

namespace platform {

Renderer::Renderer(int designWidth, int designHeight, double scale)
    : _designWidth(designWidth), _designHeight(designHeight), _scaleX(scale), _scaleY(scale) {
    resize(designWidth, designHeight, scale, scale);
    // A frame always exists: a bad scale falls back to 1, a bad size to one pixel.
    if (!_frame)
        resize(designWidth, designHeight, 1, 1);
    if (!_frame)
        resize(1, 1, 1, 1);
}

Renderer::~Renderer() {
    if (_cairo)
        cairo_destroy(static_cast<cairo_t*>(_cairo));
}

void Renderer::resize(int designWidth, int designHeight, double scaleX, double scaleY) {
    resize(designWidth, designHeight, scaleX, scaleY, Target{});
}

void Renderer::resize(int designWidth, int designHeight, double scaleX, double scaleY, const Target& target) {
    bool inTarget = false;
    std::shared_ptr<BitmapData> frame =
        makeFrame(designWidth, designHeight, scaleX, scaleY, target, inTarget);
    if (!frame) {
        // A target's pixels may be gone once this returns: a frame over them is made anew, black,
        // in memory of its own (the full redraw that follows fills it).
        if (_inTarget)
            adopt(BitmapData::create(_frame->width(), _frame->height(), true, 0xFF000000), false);
        return;
    }
    _designWidth = designWidth;
    _designHeight = designHeight;
    _scaleX = scaleX;
    _scaleY = scaleY;
    adopt(std::move(frame), inTarget);
}

std::shared_ptr<BitmapData> Renderer::makeFrame(int designWidth, int designHeight, double scaleX,
                                                double scaleY, const Target& target, bool& inTarget) {
    inTarget = false;
    if (designWidth <= 0 || designHeight <= 0 || !(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) ||
        !std::isfinite(scaleY))
        return nullptr;
    // Checked in floating point: a huge scale must not overflow the conversion to pixels.
    double width = std::max(1.0, std::ceil(designWidth * scaleX));
    double height = std::max(1.0, std::ceil(designHeight * scaleY));
    if (width > BitmapData::MAX_SIDE || height > BitmapData::MAX_SIDE)
        return nullptr;
    if (target.pixels && width <= target.width && height <= target.height) {
        // The target starts black, as a frame of its own would; the full redraw comes next.
        if (auto frame = BitmapData::wrap(target.pixels, int(width), int(height), target.stride)) {
            inTarget = true;
            return frame;
        }
    }
    return BitmapData::create(int(width), int(height), true, 0xFF000000);
}

void Renderer::adopt(std::shared_ptr<BitmapData> frame, bool inTarget) {
    if (!frame)
        return;
    _frame = std::move(frame);
    _inTarget = inTarget;
    if (_cairo)
        cairo_destroy(static_cast<cairo_t*>(_cairo));
    _cairo = cairo_create(static_cast<cairo_surface_t*>(_frame->nativeSurface()));
    _fullRedraw = true;
}

int Renderer::pixelWidth() const {
    return _frame ? _frame->width() : 0;
}
int Renderer::pixelHeight() const {
    return _frame ? _frame->height() : 0;
}

Rect Renderer::render(DisplayRoot& root) {
    if (!_frame)
        return {};
    ++_frameNumber;
    std::vector<Rect> damage = root.takeDamageAreas();
    Rect full{0, 0, double(pixelWidth()), double(pixelHeight())};
    if (_fullRedraw) {
        drawArea(root, full);
        _fullRedraw = false;
        return full;
    }
    Rect drawn;
    for (const Rect& area : damage) {
        if (area.isEmpty() || !area.isFinite())
            continue;
        // The damaged design area in whole pixels, so that no antialiased edge is left half drawn.
        double l = std::floor(area.x * _scaleX), t = std::floor(area.y * _scaleY);
        double r = std::ceil(area.right() * _scaleX), b = std::ceil(area.bottom() * _scaleY);
        Rect pixels = Rect{l, t, r - l, b - t}.intersected(full);
        if (pixels.isEmpty())
            continue;
        drawArea(root, pixels);
        drawn = drawn.united(pixels);
    }
    return drawn;
}

void Renderer::renderAll(DisplayRoot& root) {
    _fullRedraw = true;
    render(root);
}

void Renderer::drawArea(DisplayRoot& root, const Rect& pixels) {
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_save(cr);
    cairo_rectangle(cr, pixels.x, pixels.y, pixels.width, pixels.height);
    cairo_clip(cr);
    Painter::Options options;
    options.base = Matrix::scaling(_scaleX, _scaleY);
    // Screens start with a full-size background; clearing below it would touch every pixel twice.
    if (!Painter::coversOpaque(root, root.localMatrix().concat(options.base), pixels)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        std::uint32_t c = _background;
        cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              (c >> 24) / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    options.deviceScale = std::min(_scaleX, _scaleY);
    options.occlusion = true;
    options.frame = _frameNumber;
    options.cull = {pixels.x / _scaleX, pixels.y / _scaleY, pixels.width / _scaleX, pixels.height / _scaleY};
    Painter(cr, options).paint(root, root.localMatrix());
    cairo_restore(cr);
    _frame->markDirty();
}

}  // namespace platform
