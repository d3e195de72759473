#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

// Decodes PNG, JPEG and GIF (its first frame) with the system's libpng, libjpeg-turbo and giflib.
//
// The caller owns the pixel memory: once a decoder has read the image's size from its header, and
// before it takes any memory for pixels, it asks `allocate` for width × height words. The answer is
// where the pixels go (premultiplied 0xAARRGGBB in native byte order, rows `width` words apart,
// every word written by the decoder), or nullptr to refuse the image, for instance because it is
// too large for what it is for. So a tiny file that claims a huge image costs nothing.
//
// decode() is false for bytes that are not such an image, a broken or truncated file, or a refusal;
// whatever it wrote into the memory is then to be thrown away. No decoder writes outside it, and no
// input makes one abort or print.
class ImageDecoder {
public:
    // `transparent` is false when every pixel the decoder writes is opaque.
    using Allocate = std::function<std::uint32_t*(int width, int height, bool transparent)>;

    static bool decode(const std::uint8_t* bytes, std::size_t size, const Allocate& allocate);

    // Whether the bytes begin like one of the formats (nothing is decoded).
    static bool recognises(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace platform
