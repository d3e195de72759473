#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/ImageBudget.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/image/PngEncoder.h"

namespace platform {

class DisplayObject;

// A 32-bit ARGB image. Pixel values read and written through this interface are 0xAARRGGBB with
// alpha in the top 8 bits and colours not premultiplied; internally the image is a cairo ARGB32
// surface (premultiplied). Images larger than MAX_SIDE on a side or with a zero side cannot be made.
class BitmapData {
public:
    static constexpr int MAX_SIDE = 8192;

    // What a decoded image may cost. The size comes from the file's header and is checked before
    // any pixel memory is taken; with a budget the image's bytes (4 a pixel) are charged to it while
    // the image lives.
    struct DecodeLimits {
        int maxSide = MAX_SIDE;
        std::shared_ptr<ImageBudget> budget;
    };

    // nullptr for a bad size.
    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              std::uint32_t fillColor = 0xFFFFFFFF);
    // An image over pixels it does not own: premultiplied 32-bit words (0xAARRGGBB) in rows
    // `stride` bytes apart, such as a window's own picture. The pixels must outlive the image.
    // nullptr for a bad size or a stride shorter than a row.
    static std::shared_ptr<BitmapData> wrap(std::uint8_t* pixels, int width, int height, int stride);
    // Decodes PNG, JPEG or GIF (first frame); nullptr for data that is not such an image, a broken
    // one, or one past the limits.
    static std::shared_ptr<BitmapData> decode(const std::vector<std::uint8_t>& bytes);
    static std::shared_ptr<BitmapData> decode(const std::vector<std::uint8_t>& bytes,
                                              const DecodeLimits& limits);
    static std::shared_ptr<BitmapData> decode(const std::uint8_t* bytes, std::size_t size);
    static std::shared_ptr<BitmapData> decode(const std::uint8_t* bytes, std::size_t size,
                                              const DecodeLimits& limits);

    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    Rect rect() const { return {0, 0, double(_width), double(_height)}; }

    std::uint32_t getPixel32(int x, int y) const;  // 0 outside the image
    bool setPixel32(int x, int y, std::uint32_t argb);
    bool fillRect(const Rect& area, std::uint32_t argb);
    // Copies a rectangle of `source` to `destination` (top-left) in this image, replacing pixels.
    bool copyPixels(const BitmapData& source, const Rect& sourceArea, Point destination);
    // Draws an object and its children into the image, through `transform` (from the object's
    // coordinates to the image's), clipped to `clip` when given. The object's own position, scale,
    // rotation, alpha and visibility are not used (its children's are): it is drawn as it is in
    // itself. With `smoothing` every bitmap is interpolated; without, each keeps its own setting.
    bool draw(const DisplayObject& object, const Matrix& transform = {}, bool smoothing = false,
              const Rect* clip = nullptr);
    std::shared_ptr<BitmapData> clone() const;

    // PNG of the image (PngEncoder: RGB when no pixel is translucent, else RGBA).
    bool savePng(const std::string& path) const;
    std::vector<std::uint8_t> encodePng() const;

    // Bumped by every change of the pixels, so that bitmaps showing the image redraw.
    std::uint64_t version() const { return _version; }

    // For the renderer: the underlying image (a cairo_surface_t*).
    void* nativeSurface() const { return _surface; }
    // For the renderer: the same pixels seen as an image without alpha (a cairo_surface_t*), for an
    // opaque image only (nullptr otherwise). Every pixel of an opaque image has full alpha, so it
    // draws the same, but cairo then copies it instead of blending it pixel by pixel.
    void* opaqueSurface() const;
    // Call after changing the pixels through nativeSurface(): bumps the version and asks the
    // bitmaps that show the image to redraw.
    void markDirty();

    // Bitmaps showing the image register here (Bitmap does it), so that changes redraw them.
    void addViewer(DisplayObject* viewer);
    void removeViewer(DisplayObject* viewer);

private:
    BitmapData(int width, int height, bool transparent);
    BitmapData(int width, int height, std::uint8_t* pixels, int stride);
    // The pixels as the encoder reads them, after pending drawing has reached the surface.
    PngEncoder::Image pngImage() const;

    int _width;
    int _height;
    bool _transparent;
    void* _surface = nullptr;
    mutable void* _opaqueView = nullptr;  // made by opaqueSurface() on first use
    std::uint64_t _version = 0;
    std::vector<DisplayObject*> _viewers;
    std::shared_ptr<ImageBudget> _budget;  // charged with the pixels' bytes, when set
    std::size_t _charged = 0;
};

}  // namespace platform
