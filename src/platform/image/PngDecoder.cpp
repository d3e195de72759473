#include "platform/image/PngDecoder.h"

#include <png.h>

#include <bit>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// libpng gives colours not premultiplied; the words are premultiplied.
void premultiply(std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t argb = pixels[i];
        const std::uint32_t a = argb >> 24;
        if (a == 255)
            continue;
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        pixels[i] = a == 0 ? 0
                           : (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) |
                                 mul(argb & 0xFF);
    }
}

// The byte order in memory that makes a native 32-bit word 0xAARRGGBB.
constexpr png_uint_32 WORD_FORMAT =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

}  // namespace

bool PngDecoder::recognises(const std::uint8_t* bytes, std::size_t size) {
    return size >= sizeof(SIGNATURE) && std::memcmp(bytes, SIGNATURE, sizeof(SIGNATURE)) == 0;
}

bool PngDecoder::decode(const std::uint8_t* bytes, std::size_t size, const ImageDecoder::Allocate& allocate) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    // Reads the signature and the header chunk only; the simplified reader frees its state itself
    // when it fails, and png_image_free is harmless after that.
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > INT_MAX / 4 || image.height > INT_MAX) {
        png_image_free(&image);
        return false;
    }
    const bool transparent = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const int width = int(image.width), height = int(image.height);
    std::uint32_t* pixels = allocate(width, height, transparent);
    if (pixels == nullptr) {
        png_image_free(&image);
        return false;
    }
    image.format = WORD_FORMAT;
    if (!png_image_finish_read(&image, nullptr, pixels, png_int_32(width * 4), nullptr)) {
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    if (transparent)
        premultiply(pixels, std::size_t(width) * std::size_t(height));
    return true;
}

}  // namespace platform
