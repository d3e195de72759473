#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes PNG through libpng from a premultiplied 32-bit image (native words 0xAARRGGBB, the layout
// of a cairo ARGB32 surface). An image without a translucent pixel becomes 8-bit RGB, any other
// 8-bit RGBA with its colours unpremultiplied, rounded as cairo's own writer rounds them, with the
// same white background chunk: a file decodes to the pixels cairo's writer would have stored.
//
// The rows go unfiltered into zlib at level 3. The app's pictures (flat panels, text, a few
// gradients) come out about as small as with libpng's adaptive filtering at zlib's default level,
// in about a fifth of the time; a screenshot is written while the app waits for it.
class PngEncoder {
public:
    static constexpr int COMPRESSION_LEVEL = 3;

    struct Image {
        const std::uint8_t* pixels = nullptr;  // the first row
        int width = 0;
        int height = 0;
        std::size_t stride = 0;  // bytes from one row to the next
    };

    // The file's bytes; empty for an image without pixels or a side larger than PNG allows.
    static std::vector<std::uint8_t> encode(const Image& image);
    // Writes the file at `path`; false when the image has no pixels or the file cannot be written.
    static bool write(const Image& image, const std::string& path);
};

}  // namespace platform
