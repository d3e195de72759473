/*
 * Shows a shared BitmapData as a display object. While it holds an image it is registered as that
 * image's viewer, so a change of pixels invalidates it.
 */
#include "platform/display/Bitmap.h"

#include <cairo.h>

#include "platform/render/RenderContext.h"

namespace platform {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : _data(std::move(data)), _smoothing(smoothing) {
    if (_data)
        _data->addViewer(this);
}

Bitmap::~Bitmap() {
    // The image keeps a plain pointer to this object, which would dangle if it stayed registered.
    if (_data)
        _data->removeViewer(this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data == _data)
        return;
    // Unregister before the assignment below, which may destroy the old image.
    if (_data)
        _data->removeViewer(this);
    _data = std::move(data);
    if (_data)
        _data->addViewer(this);
    invalidate();
}

void Bitmap::setSmoothing(bool value) {
    if (value == _smoothing)
        return;
    _smoothing = value;
    invalidate();
}

Rect Bitmap::contentBounds() const {
    return _data ? _data->rect() : Rect{};
}

void Bitmap::drawContent(RenderContext& context) const {
    if (!_data)
        return;
    auto* cr = static_cast<cairo_t*>(context.cairo());
    // Null for a transparent image, which is then drawn from its native surface.
    void* opaque = _data->opaqueSurface();
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(opaque ? opaque : _data->nativeSurface()), 0,
                             0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    bool smooth = _smoothing || context.forceSmoothing();
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Padding keeps interpolated edges opaque; the rectangle limits the drawing to the image.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, _data->width(), _data->height());
    if (context.alpha() >= 1) {
        cairo_fill(cr);
    } else {
        // cairo_fill takes no alpha, so the rectangle becomes a clip for a paint that does; the
        // restore removes that clip again.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, context.alpha());
        cairo_restore(cr);
    }
}

// The whole rectangle counts as hit, transparent pixels included.
bool Bitmap::hitContent(Point local, bool /*shapeFlag*/) const {
    return contentBounds().contains(local);
}

}  // namespace platform
