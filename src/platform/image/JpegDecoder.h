#pragma once

#include "platform/image/ImageDecoder.h"

namespace platform {

// Baseline and progressive JPEG through libjpeg-turbo, greyscale or colour; always opaque. CMYK
// files are refused. A file cut short is refused rather than shown half grey, and so is a
// progressive file of more than MAX_SCANS scans (each scan re-reads the whole image: a few
// kilobytes of tiny scans could keep the decoder busy for minutes).
class JpegDecoder {
public:
    static constexpr int MAX_SCANS = 500;

    static bool recognises(const std::uint8_t* bytes, std::size_t size);
    static bool decode(const std::uint8_t* bytes, std::size_t size, const ImageDecoder::Allocate& allocate);
};

}  // namespace platform
