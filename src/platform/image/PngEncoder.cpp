/*
 * Turns a premultiplied image into PNG, in memory or in a file. Both entry points check the image
 * first, then give writePng a sink, which libpng reaches through writeBytes whenever it has output
 * ready. writePng scans the pixels to choose RGB or RGBA, then converts and writes one row at a
 * time through a single reused buffer. A sink that returns false becomes a libpng error, which
 * ends as a false return from writePng.
 */
#include "platform/image/PngEncoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace platform {

namespace {

using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t size)>;

// PNG's limit on a side, which libpng checks with an error of its own.
constexpr int MAX_SIDE = 0x7FFFFFFF;

// The stride must cover a full row of 4-byte words: a width of 10 needs at least 40 bytes, and any
// padding beyond that is skipped by row().
bool valid(const PngEncoder::Image& image) {
    return image.pixels && image.width > 0 && image.height > 0 && image.width < MAX_SIDE &&
           image.height < MAX_SIDE && image.stride >= std::size_t(image.width) * 4;
}

const std::uint32_t* row(const PngEncoder::Image& image, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.pixels + std::size_t(y) * image.stride);
}

bool opaque(const PngEncoder::Image& image) {
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* words = row(image, y);
        for (int x = 0; x < image.width; ++x)
            if ((words[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

void toRgb(const std::uint32_t* words, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 3) {
        const std::uint32_t argb = words[x];
        out[0] = std::uint8_t(argb >> 16);
        out[1] = std::uint8_t(argb >> 8);
        out[2] = std::uint8_t(argb);
    }
}

// Cairo's rounding when it takes the alpha back out of a colour.
std::uint8_t unpremultiply(std::uint32_t colour, std::uint32_t alpha) {
    // Adding half the alpha rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. Alpha must not be 0, and the colour must not exceed it, or the result passes 255 and
    // wraps.
    return std::uint8_t((colour * 255 + alpha / 2) / alpha);
}

void toRgba(const std::uint32_t* words, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const std::uint32_t argb = words[x];
        const std::uint32_t alpha = argb >> 24;
        // Handled apart because unpremultiply divides by alpha.
        if (alpha == 0) {
            std::memset(out, 0, 4);
            continue;
        }
        out[0] = unpremultiply((argb >> 16) & 0xFF, alpha);
        out[1] = unpremultiply((argb >> 8) & 0xFF, alpha);
        out[2] = unpremultiply(argb & 0xFF, alpha);
        out[3] = std::uint8_t(alpha);
    }
}

void writeBytes(png_structp png, png_bytep bytes, png_size_t size) {
    auto* sink = static_cast<const Sink*>(png_get_io_ptr(png));
    if (!(*sink)(bytes, size))
        png_error(png, "the PNG data could not be written");
}

// A null flush function would make libpng use its default one, which takes the io pointer for a
// FILE.
void flushNothing(png_structp) {}

// libpng reports errors by a long jump, so nothing with a destructor may live in this frame
// between setjmp and the jump: the row buffer and the sink belong to the caller.
bool writePng(const PngEncoder::Image& image, const Sink& sink, std::vector<std::uint8_t>& rowBuffer) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // A missing info struct ends here before the jump buffer is set; any later libpng error lands
    // here too, as a nonzero setjmp.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Settled before the header, because the colour type is written ahead of the first row.
    const bool rgb = opaque(image);
    png_set_write_fn(png, const_cast<Sink*>(&sink), writeBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = 0xFF;
    png_set_bKGD(png, info, &white);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, PngEncoder::COMPRESSION_LEVEL);
    png_write_info(png, info);
    // Three or four bytes per pixel, matching the colour type declared above; a mismatch would
    // make libpng read the wrong row length.
    rowBuffer.resize(std::size_t(image.width) * (rgb ? 3 : 4));
    for (int y = 0; y < image.height; ++y) {
        if (rgb)
            toRgb(row(image, y), image.width, rowBuffer.data());
        else
            toRgba(row(image, y), image.width, rowBuffer.data());
        png_write_row(png, rowBuffer.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::encode(const Image& image) {
    std::vector<std::uint8_t> bytes;
    if (!valid(image))
        return bytes;
    Sink sink = [&bytes](const std::uint8_t* data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    };
    std::vector<std::uint8_t> rowBuffer;
    // Drops whatever was produced before the error, so callers see either a complete file or
    // nothing.
    if (!writePng(image, sink, rowBuffer))
        bytes.clear();
    return bytes;
}

bool PngEncoder::write(const Image& image, const std::string& path) {
    if (!valid(image))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    Sink sink = [file](const std::uint8_t* data, std::size_t size) {
        return std::fwrite(data, 1, size, file) == size;
    };
    std::vector<std::uint8_t> rowBuffer;
    bool written = writePng(image, sink, rowBuffer);
    // Closing comes first so that it happens even after a failed write; its result counts because
    // buffered bytes may only reach the disk then.
    return std::fclose(file) == 0 && written;
}

}  // namespace platform
