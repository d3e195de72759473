/*
 * Keeps an image in a cairo ARGB32 surface and offers pixel access, copying, drawing, decoding and
 * PNG output on it. Stored pixels are premultiplied, while the colours that callers pass and get
 * are not, so the single-pixel and fill methods convert at the border. Images come from create,
 * wrap, decode or clone, which return null on failure. Code that touches the memory directly
 * flushes the surface first; pixel changes then end in markDirty, which tells cairo, raises the
 * version and invalidates the viewers.
 */
#include "platform/display/BitmapData.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/display/DisplayObject.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PngEncoder.h"
#include "platform/render/Painter.h"

namespace platform {

namespace {

cairo_surface_t* surfaceOf(void* s) {
    return static_cast<cairo_surface_t*>(s);
}

// Scales each colour channel by alpha, rounded to nearest: 0x80FF0000 becomes 0x80800000, as (255
// * 128 + 127) / 255 is 128. With alpha 0 the colour is lost and the result is 0.
std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}

// Reverses premultiply as far as the rounding allows: 0x80800000 gives 0x80FF0000 again, but at
// low alpha few colour levels survive. The cap at 255 keeps a channel larger than its alpha,
// possible in wrapped memory, from spilling into the next channel.
std::uint32_t unpremultiply(std::uint32_t value) {
    std::uint32_t a = value >> 24;
    if (a == 255 || a == 0)
        return a == 0 ? 0 : value;
    auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((value >> 16) & 0xFF) << 16) | (div((value >> 8) & 0xFF) << 8) |
           div(value & 0xFF);
}

// Whole-pixel span [begin, end) of an area edge pair, rounded to the nearest pixel edge.
bool pixelSpan(const Rect& area, int width, int height, int& x0, int& y0, int& x1, int& y1) {
    if (!area.isFinite())
        return false;
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // An area from -3 to 7 on an image 5 wide gives the span 0 to 5.
    x0 = int(std::clamp(std::round(area.x), 0.0, double(width)));
    y0 = int(std::clamp(std::round(area.y), 0.0, double(height)));
    x1 = int(std::clamp(std::round(area.right()), 0.0, double(width)));
    y1 = int(std::clamp(std::round(area.bottom()), 0.0, double(height)));
    return true;
}

}  // namespace

// An opaque image uses ARGB32 as well; setPixel32, fillRect and copyPixels keep its alpha bytes at
// 255.
BitmapData::BitmapData(int width, int height, bool transparent)
    : _width(width), _height(height), _transparent(transparent) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

// Cairo uses the given memory in place and does not free it, so the buffer must outlive this
// image.
BitmapData::BitmapData(int width, int height, std::uint8_t* pixels, int stride)
    : _width(width), _height(height), _transparent(true) {
    _surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
}

BitmapData::~BitmapData() {
    // The view goes first, since it points into the pixels that belong to the main surface.
    if (_opaqueView)
        cairo_surface_destroy(surfaceOf(_opaqueView));
    if (_surface)
        cairo_surface_destroy(surfaceOf(_surface));
    if (_budget)
        _budget->release(_charged);
}

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent,
                                               std::uint32_t fillColor) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE)
        return nullptr;
    std::shared_ptr<BitmapData> image(new BitmapData(width, height, transparent));
    // On failure cairo returns a surface in an error state rather than null, so the status has to
    // be asked for.
    if (cairo_surface_status(surfaceOf(image->_surface)) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    image->fillRect(image->rect(), fillColor);
    // The fill above went through markDirty and raised the version; a new image starts at 0.
    image->_version = 0;
    return image;
}

std::shared_ptr<BitmapData> BitmapData::wrap(std::uint8_t* pixels, int width, int height, int stride) {
    // Rows are addressed as 32-bit words, so the stride must hold a full row and be a multiple of
    // 4. For a width of 10 the smallest stride is 40.
    if (!pixels || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        stride < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) || stride % 4 != 0)
        return nullptr;
    std::shared_ptr<BitmapData> image(new BitmapData(width, height, pixels, stride));
    if (cairo_surface_status(surfaceOf(image->_surface)) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return image;
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::vector<std::uint8_t>& bytes) {
    return decode(bytes.data(), bytes.size(), DecodeLimits{});
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::uint8_t* bytes, std::size_t size) {
    return decode(bytes, size, DecodeLimits{});
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::vector<std::uint8_t>& bytes,
                                               const DecodeLimits& limits) {
    return decode(bytes.data(), bytes.size(), limits);
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::uint8_t* bytes, std::size_t size,
                                               const DecodeLimits& limits) {
    std::shared_ptr<BitmapData> image;
    // The decoder writes straight into the cairo surface, whose rows of 32-bit words it expects
    // without padding (cairo's ARGB32 rows are 4-byte aligned, so they have none).
    auto allocate = [&](int width, int height, bool transparent) -> std::uint32_t* {
        // A caller's limit can lower the largest side but not raise it above MAX_SIDE.
        const int maxSide = std::min(limits.maxSide, MAX_SIDE);
        if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
            return nullptr;
        // Widened before multiplying, so the product is not computed in int. An image of 100 by 50
        // is charged 20000 bytes.
        const std::size_t bytesNeeded = std::size_t(width) * std::size_t(height) * 4;
        // Charged before the surface exists, so that an image over budget takes no pixel memory.
        if (limits.budget && !limits.budget->charge(bytesNeeded))
            return nullptr;
        image.reset(new BitmapData(width, height, transparent));
        // From here the image owns the charge, and its destructor gives it back, also when a check
        // below or the decoding itself fails.
        if (limits.budget) {
            image->_budget = limits.budget;
            image->_charged = bytesNeeded;
        }
        cairo_surface_t* s = surfaceOf(image->_surface);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_stride(s) != width * 4)
            return nullptr;
        cairo_surface_flush(s);
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    };
    if (!ImageDecoder::decode(bytes, size, allocate))
        return nullptr;
    // Nothing views the image yet, so only cairo is told and the version stays as it is.
    cairo_surface_mark_dirty(surfaceOf(image->_surface));
    return image;
}

// Outside the image the result is 0, which a fully transparent pixel gives too.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return 0;
    cairo_surface_t* s = surfaceOf(_surface);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::uint32_t value =
        reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * cairo_image_surface_get_stride(s))[x];
    return unpremultiply(value);
}

bool BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return false;
    // Alpha is forced before premultiplying: 0x00FF0000 is stored as solid red, whereas the other
    // order would turn it black.
    if (!_transparent)
        argb |= 0xFF000000;
    cairo_surface_t* s = surfaceOf(_surface);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * cairo_image_surface_get_stride(s))[x] =
        premultiply(argb);
    markDirty();
    return true;
}

// Replaces the pixels without blending. An area wholly outside the image changes no pixel but
// still returns true and marks the image dirty.
bool BitmapData::fillRect(const Rect& area, std::uint32_t argb) {
    int x0, y0, x1, y1;
    if (!pixelSpan(area, _width, _height, x0, y0, x1, y1))
        return false;
    if (!_transparent)
        argb |= 0xFF000000;
    std::uint32_t value = premultiply(argb);
    cairo_surface_t* s = surfaceOf(_surface);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        std::fill(row + x0, row + x1, value);
    }
    markDirty();
    return true;
}

// Copies stored words without blending, clipped to both images. False means a value that is not
// finite; when nothing overlaps it returns true and leaves the version and the viewers alone.
bool BitmapData::copyPixels(const BitmapData& source, const Rect& sourceArea, Point destination) {
    if (!sourceArea.isFinite() || !destination.isFinite())
        return false;
    int sx0, sy0, sx1, sy1;
    pixelSpan(sourceArea, source._width, source._height, sx0, sy0, sx1, sy1);
    // Where the clipped source lands, then clipped again to this image.
    int dx = int(std::round(destination.x)) + (sx0 - int(std::round(sourceArea.x)));
    int dy = int(std::round(destination.y)) + (sy0 - int(std::round(sourceArea.y)));
    int w = sx1 - sx0, h = sy1 - sy0;
    // What sticks out at the left or top is cut from the source too: with dx -3, sx0 0 and w 10,
    // the copy starts at source column 3, is 7 wide and lands at column 0.
    if (dx < 0) {
        sx0 -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy0 -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min(w, _width - dx);
    h = std::min(h, _height - dy);
    // The cuts above can leave a negative size, which would become a huge byte count in the copy.
    if (w <= 0 || h <= 0)
        return true;
    cairo_surface_t* from = surfaceOf(source._surface);
    cairo_surface_t* to = surfaceOf(_surface);
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    int srcStride = cairo_image_surface_get_stride(from), dstStride = cairo_image_surface_get_stride(to);
    // Rows are walked bottom-up when copying downwards within one image, so no row is overwritten
    // before it is read.
    bool upwards = &source == this && dy > sy0;
    for (int i = 0; i < h; ++i) {
        int row = upwards ? h - 1 - i : i;
        auto* out = reinterpret_cast<std::uint32_t*>(dst + std::size_t(dy + row) * dstStride) + dx;
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(src + std::size_t(sy0 + row) * srcStride) + sx0;
        // memmove, because source and target overlap within a row when an image is shifted
        // sideways onto itself.
        std::memmove(out, in, std::size_t(w) * 4);
        // An opaque image stays opaque: premultiplied colours over black are the colours as they are.
        if (!_transparent)
            for (int x = 0; x < w; ++x)
                out[x] |= 0xFF000000;
    }
    markDirty();
    return true;
}

// Paints the object over the existing pixels through a temporary cairo context. Values that are
// not finite are refused before anything is drawn, so false leaves the image untouched.
bool BitmapData::draw(const DisplayObject& object, const Matrix& transform, bool smoothing,
                      const Rect* clip) {
    if (!std::isfinite(transform.a) || !std::isfinite(transform.b) || !std::isfinite(transform.c) ||
        !std::isfinite(transform.d) || !std::isfinite(transform.tx) || !std::isfinite(transform.ty))
        return false;
    if (clip && !clip->isFinite())
        return false;
    cairo_t* cr = cairo_create(surfaceOf(_surface));
    if (clip) {
        // The new context still has the identity matrix, so the clip is in this image's pixels,
        // not in the object's coordinates.
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    Painter::Options options;
    options.forceSmoothing = smoothing;
    options.ignoreOwnLook = true;
    if (clip)
        options.cull = *clip;
    Painter painter(cr, options);
    painter.paint(object, transform);
    cairo_destroy(cr);
    markDirty();
    return true;
}

// The copy owns its pixels even when this image wraps outside memory, and has neither viewers nor
// a budget charge. The words are copied premultiplied, so no colour is rounded again. Its version
// ends at 1, since the copying counts as a change.
std::shared_ptr<BitmapData> BitmapData::clone() const {
    std::shared_ptr<BitmapData> copy = create(_width, _height, _transparent, 0);
    if (copy)
        copy->copyPixels(*this, rect(), {0, 0});
    return copy;
}

bool BitmapData::savePng(const std::string& path) const {
    return PngEncoder::write(pngImage(), path);
}

std::vector<std::uint8_t> BitmapData::encodePng() const {
    return PngEncoder::encode(pngImage());
}

// Passes the address of the surface's own premultiplied pixels, with rows a stride apart, after a
// flush that completes pending drawing.
PngEncoder::Image BitmapData::pngImage() const {
    cairo_surface_t* surface = surfaceOf(_surface);
    cairo_surface_flush(surface);
    return {cairo_image_surface_get_data(surface), _width, _height,
            std::size_t(cairo_image_surface_get_stride(surface))};
}

// An RGB24 surface over the same memory, by which cairo knows the image is opaque and ignores the
// alpha byte. It is made on first use and kept; the image owns it, so callers must not destroy it.
// Null for a transparent image or when cairo cannot make the view.
void* BitmapData::opaqueSurface() const {
    if (_transparent)
        return nullptr;
    cairo_surface_t* own = surfaceOf(_surface);
    if (!_opaqueView) {
        cairo_surface_flush(own);
        cairo_surface_t* view =
            cairo_image_surface_create_for_data(cairo_image_surface_get_data(own), CAIRO_FORMAT_RGB24, _width,
                                                _height, cairo_image_surface_get_stride(own));
        if (cairo_surface_status(view) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(view);
            return nullptr;
        }
        _opaqueView = view;
    }
    // Drawing into the image goes through its own surface; what cairo holds for the view must not
    // outlive that.
    cairo_surface_flush(own);
    return _opaqueView;
}

// Both surfaces are marked, since they share one memory and cairo may hold cached data for each.
// The loop walks the viewer list itself, so invalidate must not add or remove viewers of this
// image.
void BitmapData::markDirty() {
    if (_opaqueView)
        cairo_surface_mark_dirty(surfaceOf(_opaqueView));
    cairo_surface_mark_dirty(surfaceOf(_surface));
    ++_version;
    for (DisplayObject* viewer : _viewers)
        viewer->invalidate();
}

// A viewer is listed once however often it is added, so a single removeViewer undoes it. The list
// does not keep viewers alive; each must unregister before it is destroyed.
void BitmapData::addViewer(DisplayObject* viewer) {
    if (viewer && std::find(_viewers.begin(), _viewers.end(), viewer) == _viewers.end())
        _viewers.push_back(viewer);
}

// Removing a viewer that is not listed does nothing.
void BitmapData::removeViewer(DisplayObject* viewer) {
    _viewers.erase(std::remove(_viewers.begin(), _viewers.end(), viewer), _viewers.end());
}

}  // namespace platform
