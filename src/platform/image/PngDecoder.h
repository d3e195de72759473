#pragma once

#include "platform/image/ImageDecoder.h"

namespace platform {

// PNG through libpng's simplified reader: every colour type, bit depth and interlacing, palette
// transparency (tRNS) as alpha, the result in 8-bit sRGB.
class PngDecoder {
public:
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    static bool recognises(const std::uint8_t* bytes, std::size_t size);
    static bool decode(const std::uint8_t* bytes, std::size_t size, const ImageDecoder::Allocate& allocate);
};

}  // namespace platform
