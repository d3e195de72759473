// PNG, JPEG and GIF files: decoded into memory of the size their header announces, up to a million
// pixels (larger ones are refused, as the app refuses pictures past its limits).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint32_t> pixels;
    platform::ImageDecoder::decode(data, size, [&](int width, int height, bool) -> std::uint32_t* {
        if (width <= 0 || height <= 0 || std::size_t(width) * std::size_t(height) > (std::size_t(1) << 20)) {
            return nullptr;
        }
        pixels.assign(std::size_t(width) * std::size_t(height), 0);
        return pixels.data();
    });
    return 0;
}
