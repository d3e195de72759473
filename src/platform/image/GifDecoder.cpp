/*
 * Turns the first frame of a GIF held in memory into 32-bit pixels on a canvas of the logical
 * screen's size. giflib pulls its input through readBytes, which walks a Source over the caller's
 * bytes. decode() lets findFirstFrame move to the image, asks the caller for pixel memory, clears
 * it and draws the lines in the order rowOrder gives. These steps must follow the stream, because
 * giflib keeps its place in it between calls.
 */
#include "platform/image/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// `at` stays between 0 and `size`, so the subtraction in readBytes cannot wrap.
struct Source {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
};

// Copies no more than is left: with size 20 and at 15, a request for 8 yields 5. giflib takes the
// short count as a failed read, which is how a truncated file is noticed.
int readBytes(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t n = std::min(std::size_t(std::max(count, 0)), source->size - source->at);
    std::memcpy(out, source->bytes + source->at, n);
    source->at += n;
    return int(n);
}

// Closes the file on whichever return path decode() takes.
struct Closer {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, Closer>;

// Skips extensions up to the first image descriptor, keeping the transparent colour of the last
// graphics control block seen. False at the end of the file or on a broken block.
bool findFirstFrame(GifFileType* gif, int& transparentIndex) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return true;
        if (type != EXTENSION_RECORD_TYPE)
            return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return false;
        // The first byte of a block is its length and the data follows, hence block[0] and block +
        // 1.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            GraphicsControlBlock control;
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparentIndex = control.TransparentColor;
        }
        // The remaining sub-blocks must be read up to the null one, or the next record type would
        // be taken from the middle of this extension.
        while (block != nullptr)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return false;
    }
}

// The rows of a frame in the order they are stored: interlaced frames in four passes.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // For a height of 10 the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    return rows;
}

}  // namespace

bool GifDecoder::recognises(const std::uint8_t* bytes, std::size_t size) {
    return size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

bool GifDecoder::decode(const std::uint8_t* bytes, std::size_t size, const ImageDecoder::Allocate& allocate) {
    // Declared before `gif` so that it is destroyed after it: giflib holds a pointer to it until
    // the file is closed.
    Source source{bytes, size};
    int error = 0;
    GifFile gif(DGifOpen(&source, readBytes, &error));
    if (!gif)
        return false;
    const int width = gif->SWidth, height = gif->SHeight;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    if (width <= 0 || height <= 0 || !findFirstFrame(gif.get(), transparentIndex) ||
        DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return false;
    const GifImageDesc frame = gif->Image;
    // The frame's own colour table goes before the screen's; with neither, the indices mean
    // nothing and the image is refused.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
        return false;
    // A frame of 8 by 10 on a screen of 10 by 10 leaves two columns undrawn, so the image has to
    // be announced as transparent.
    const bool coversScreen =
        frame.Left == 0 && frame.Top == 0 && frame.Width >= width && frame.Height >= height;
    std::uint32_t* pixels =
        allocate(width, height, transparentIndex != NO_TRANSPARENT_COLOR || !coversScreen);
    if (pixels == nullptr)
        return false;
    // Skipped pixels and those outside the frame keep this zero, which is fully transparent.
    std::fill(pixels, pixels + std::size_t(width) * std::size_t(height), 0u);
    // As wide as the frame, not the screen, since the frame may stick out on the right.
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    for (int row : rowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
            return false;
        const int y = frame.Top + row;
        // The line was still read, as later ones follow it in the stream. The loop goes on because
        // an interlaced frame may store a higher row next.
        if (y >= height)
            continue;
        std::uint32_t* out = pixels + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < frame.Width && frame.Left + x < width; ++x) {
            const int index = line[std::size_t(x)];
            if (index == transparentIndex)
                continue;
            // An index past the colour table has no colour of its own: black.
            const GifColorType colour =
                index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
            out[frame.Left + x] = 0xFF000000u | (std::uint32_t(colour.Red) << 16) |
                                  (std::uint32_t(colour.Green) << 8) | colour.Blue;
        }
    }
    return true;
}

}  // namespace platform
