/*
 * Picks the decoder by the leading bytes, not by a file name or declared type, and hands it the
 * caller's `allocate` unchanged. Once a format is recognised its decoder's answer is final; no
 * other is tried after a failure.
 */
#include "platform/image/ImageDecoder.h"

#include "platform/image/GifDecoder.h"
#include "platform/image/JpegDecoder.h"
#include "platform/image/PngDecoder.h"

namespace platform {

bool ImageDecoder::decode(const std::uint8_t* bytes, std::size_t size, const Allocate& allocate) {
    // The format checks read through `bytes`, so null has to be refused first.
    if (bytes == nullptr || size == 0 || !allocate)
        return false;
    if (PngDecoder::recognises(bytes, size))
        return PngDecoder::decode(bytes, size, allocate);
    if (JpegDecoder::recognises(bytes, size))
        return JpegDecoder::decode(bytes, size, allocate);
    if (GifDecoder::recognises(bytes, size))
        return GifDecoder::decode(bytes, size, allocate);
    return false;
}

bool ImageDecoder::recognises(const std::uint8_t* bytes, std::size_t size) {
    return bytes != nullptr && (PngDecoder::recognises(bytes, size) || JpegDecoder::recognises(bytes, size) ||
                                GifDecoder::recognises(bytes, size));
}

}  // namespace platform
