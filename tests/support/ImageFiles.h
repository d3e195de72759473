/*
 * Builds PNG, JPEG and GIF files in memory from plain pixel arrays, so that a decoding test knows
 * which pixels went in. The PNG and JPEG builders drive libpng and libjpeg, with a small layout
 * struct choosing the variant; the GIF builder writes its bytes itself. The functions share no
 * state and return the finished file as a byte vector. Pixels are looked up as y * width + x
 * without a range check, so callers must supply width times height entries.
 */
#pragma once

// Small image files written by the reference encoders (libpng, libjpeg), for tests of decoding.

#include <png.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tornevik::test {

// The defaults give a plain 8-bit RGBA file.
struct PngLayout {
    bool interlaced = false;
    // Colour type palette, with a tRNS chunk when a colour is not opaque (at most 256 colours).
    bool palette = false;
};

// A PNG of `argb` (0xAARRGGBB, not premultiplied, row by row); empty when libpng fails.
inline std::vector<std::uint8_t> pngFile(int width, int height, const std::vector<std::uint32_t>& argb,
                                         PngLayout layout = {}) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint32_t> colours;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height));
    // libpng reports a fatal error by jumping back to this point, where setjmp then returns
    // nonzero. The write and info structures are released together, and the caller gets an empty
    // vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng hands over the encoded bytes piece by piece, and the io pointer carries the output
    // vector to the callback. No flush function is given, since the vector needs none.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    const int interlace = layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
    if (layout.palette) {
        // Each distinct colour gets one entry in order of first appearance: pixels A, B, A give
        // the table A, B and the indices 0, 1, 0. Alpha is part of the comparison, so the same RGB
        // with two alphas takes two entries.
        for (std::uint32_t c : argb)
            if (std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        std::vector<png_color> plte;
        std::vector<png_byte> alpha;
        for (std::uint32_t c : colours) {
            // The cast keeps the low eight bits, so the shift alone selects the channel:
            // 0x80FF4000 gives red FF, green 40, blue 00 and alpha 80.
            plte.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
            alpha.push_back(png_byte(c >> 24));
        }
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, interlace,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, plte.data(), int(plte.size()));
        if (std::any_of(alpha.begin(), alpha.end(), [](png_byte a) { return a != 255; }))
            png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    } else {
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, interlace,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = argb[std::size_t(y * width + x)];
            if (layout.palette) {
                // The search always succeeds, because the table was built from these same pixels.
                rows[std::size_t(y)].push_back(
                    png_byte(std::find(colours.begin(), colours.end(), c) - colours.begin()));
            } else {
                // The file wants alpha last, although it is the top byte of the source value.
                rows[std::size_t(y)].insert(rows[std::size_t(y)].end(), {png_byte(c >> 16), png_byte(c >> 8),
                                                                         png_byte(c), png_byte(c >> 24)});
            }
        }
    // libpng reads the pixels through these pointers, so the rows must not grow or move from here
    // on.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_set_rows(png, info, pointers.data());
    // Writes header, palette, pixels and trailer in one go, so all of them have to be set before.
    // The rows are given in picture order for interlaced files as well; libpng picks the passes
    // itself.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// JPEG loses detail even at high quality, so decoded colours come close to the source without
// having to match it.
struct JpegLayout {
    bool grey = false;
    bool progressive = false;
    int quality = 95;
};

// A JPEG of the colours of `rgb` (0x..RRGGBB, row by row).
inline std::vector<std::uint8_t> jpegFile(int width, int height, const std::vector<std::uint32_t>& rgb,
                                          JpegLayout layout = {}) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Has to be in place before the compressor is created, since creation can already report
    // errors. The standard handler ends the process on a fatal error, so there is no empty result
    // as with pngFile().
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one and enlarges it as needed. The memory belongs to
    // the caller, who frees it after copying.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = layout.grey ? 1 : 3;
    info.in_color_space = layout.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // adjust the defaults and so come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, layout.quality, TRUE);
    if (layout.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = rgb[std::size_t(y * width + x)];
            // Grey takes the lowest byte as its level and ignores the others: 0x102030 becomes
            // 0x30.
            if (layout.grey)
                row.push_back(JSAMPLE(c & 0xFF));
            else
                row.insert(row.end(), {JSAMPLE(c >> 16), JSAMPLE(c >> 8), JSAMPLE(c)});
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer's final address and size are valid only once compression has finished.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

// Position and size are in pixels on the file's screen. Indices must stay within 0 to 3, because
// the values above serve as control codes in the picture data.
struct GifFrame {
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<std::uint8_t> indices;  // into the four colours, row by row
    bool interlaced = false;
    int transparentIndex = -1;  // none
};

// A GIF89a with a global table of four colours (0x..RRGGBB) and the given frames. The picture
// data is stored without compression (a clear code every two pixels keeps the codes 3 bits wide).
inline std::vector<std::uint8_t> gifFile(int screenWidth, int screenHeight, const std::uint32_t (&colours)[4],
                                         const std::vector<GifFrame>& frames) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    // GIF stores 16-bit numbers low byte first: 300 goes out as 2C 01.
    auto word = [&](int v) { out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    word(screenWidth);
    word(screenHeight);
    out.insert(out.end(), {0x81, 0x00, 0x00});  // global table of 2^(1+1) colours
    for (std::uint32_t c : colours)
        out.insert(out.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    for (const GifFrame& frame : frames) {
        // Index 0 can itself be transparent, so a separate flag tells the decoder whether the
        // index counts; both are 0 for an opaque frame.
        const bool clear = frame.transparentIndex >= 0;
        out.insert(out.end(), {0x21, 0xF9, 0x04, std::uint8_t(clear ? 1 : 0), 0x0A, 0x00,
                               std::uint8_t(clear ? frame.transparentIndex : 0), 0x00});
        out.push_back(0x2C);
        word(frame.left);
        word(frame.top);
        word(frame.width);
        word(frame.height);
        out.push_back(frame.interlaced ? 0x40 : 0x00);
        std::vector<int> rows;
        if (frame.interlaced) {
            // Interlaced rows are sent in four passes. For a height of 8 the order is 0, 4, 2, 6,
            // 1, 3, 5, 7; the indices of the frame stay in picture order and only the sending
            // order changes.
            const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = starts[pass]; y < frame.height; y += steps[pass])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < frame.height; ++y)
                rows.push_back(y);
        }
        std::vector<int> codes;
        int n = 0;
        for (int y : rows)
            for (int x = 0; x < frame.width; ++x, ++n) {
                // n runs on across rows, so with an odd width a pair may span two of them. The
                // clear empties the decoder's table before it fills up enough to widen the codes
                // to 4 bits.
                if (n % 2 == 0)
                    codes.push_back(4);  // clear
                codes.push_back(frame.indices[std::size_t(y * frame.width + x)]);
            }
        codes.push_back(5);  // end of information
        std::vector<std::uint8_t> packed;
        unsigned bits = 0, count = 0;
        for (int code : codes) {
            // Codes are packed from the lowest bit up: 4, 1, 2 make 4 + 8 + 128 = 140 for the
            // first byte, and the ninth bit stays behind for the next one.
            bits |= unsigned(code) << count;
            count += 3;
            while (count >= 8) {
                packed.push_back(std::uint8_t(bits));
                bits >>= 8;
                count -= 8;
            }
        }
        // Bits left at the end go out as one last byte, filled up with zeros.
        if (count > 0)
            packed.push_back(std::uint8_t(bits));
        out.push_back(0x02);  // minimum code size
        // The data is cut into blocks with a length byte in front, hence at most 255 bytes each:
        // 600 bytes become 255, 255 and 90.
        for (std::size_t at = 0; at < packed.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
            out.push_back(std::uint8_t(length));
            out.insert(out.end(), packed.begin() + std::ptrdiff_t(at),
                       packed.begin() + std::ptrdiff_t(at + length));
        }
        // A length of zero ends the picture data of this frame; without it the decoder would take
        // the next byte for another length.
        out.push_back(0x00);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace tornevik::test
