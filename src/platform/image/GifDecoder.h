#pragma once

#include "platform/image/ImageDecoder.h"

namespace platform {

// GIF87a and GIF89a through giflib: the first frame only, drawn on the logical screen the file
// declares, whose size is the image's. Pixels outside the frame and of the frame's transparent
// colour are transparent; the rest of the file is not read.
class GifDecoder {
public:
    static bool recognises(const std::uint8_t* bytes, std::size_t size);
    static bool decode(const std::uint8_t* bytes, std::size_t size, const ImageDecoder::Allocate& allocate);
};

}  // namespace platform
