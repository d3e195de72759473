/*
 * Checks PngEncoder by round trip against cairo. Seeded surfaces are written both by PngEncoder
 * and by cairo's own PNG writer, both files are read back through cairo's reader, and the decoded
 * format, size and pixel bytes must agree. The files themselves are not compared, so they may
 * differ in compression as long as the pixels match. Two further tests work on hand-built memory
 * instead of surfaces, for padded rows and for input or paths that must be refused.
 */
#include "platform/image/PngEncoder.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// ARGB32 stores each pixel as one native-endian 32-bit word with premultiplied colour, which is
// why the rest of the code can write pixels as integers.
Surface surface(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
}

// The returned image only points into the surface's memory, so the surface must outlive it.
// Flushing first completes any pending cairo drawing before the bytes are read directly.
PngEncoder::Image imageOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), std::size_t(cairo_image_surface_get_stride(s))};
}

// Fills every pixel with a premultiplied word made from its position and a seeded generator.
void fill(cairo_surface_t* s, const std::function<std::uint32_t(std::mt19937&)>& pixel) {
    // The fixed seed gives the same pixels on every run, so a failing case can be repeated.
    std::mt19937 random(7);
    PngEncoder::Image image = imageOf(s);
    for (int y = 0; y < image.height; ++y) {
        // The stride counts bytes, so it is applied to the byte pointer before the cast to words.
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * image.stride);
        for (int x = 0; x < image.width; ++x)
            row[x] = pixel(random);
    }
    // Cairo must be told that the pixels were changed behind its back, or it may go on using what
    // it had cached.
    cairo_surface_mark_dirty(s);
}

// Keeps every channel at or below alpha, as premultiplied colour requires: alpha 128 draws each
// channel from 0 to 128. Larger values would have no exact unpremultiplied form to store in a PNG.
std::uint32_t premultiplied(std::mt19937& random, std::uint32_t alpha) {
    auto channel = [&] { return alpha == 0 ? 0u : std::uint32_t(random() % (alpha + 1)); };
    return alpha << 24 | channel() << 16 | channel() << 8 | channel();
}

std::vector<std::uint8_t> cairoPng(cairo_surface_t* s) {
    std::vector<std::uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo hands over the file in pieces, so each call appends to what earlier calls
            // stored.
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

// What a PNG file decodes to through cairo's reader: format, size and every row's bytes.
struct Decoded {
    // These defaults are what a file that cannot be read decodes to.
    cairo_format_t format = CAIRO_FORMAT_INVALID;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Decoded&) const = default;
};

Decoded decode(const std::vector<std::uint8_t>& bytes) {
    struct Reader {
        const std::vector<std::uint8_t>& bytes;
        std::size_t at = 0;
    } reader{bytes};
    Surface s(cairo_image_surface_create_from_png_stream(
                  [](void* closure, unsigned char* data, unsigned int length) {
                      auto* r = static_cast<Reader*>(closure);
                      // Comparing with the bytes that remain makes a truncated file a read error
                      // instead of a copy past the end of the vector.
                      if (r->bytes.size() - r->at < length)
                          return CAIRO_STATUS_READ_ERROR;
                      std::memcpy(data, r->bytes.data() + r->at, length);
                      r->at += length;
                      return CAIRO_STATUS_SUCCESS;
                  },
                  &reader),
              cairo_surface_destroy);
    Decoded out;
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked for.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        return out;
    out.format = cairo_image_surface_get_format(s.get());
    out.width = cairo_image_surface_get_width(s.get());
    out.height = cairo_image_surface_get_height(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = cairo_image_surface_get_data(s.get()) + y * stride;
        // Four bytes a pixel holds for both ARGB32 and RGB24. Copying only the visible width keeps
        // stride padding out of the comparison.
        out.pixels.insert(out.pixels.end(), row, row + out.width * 4);
    }
    return out;
}

std::uint8_t colourType(const std::vector<std::uint8_t>& png) {
    // Offset 25 is 8 signature bytes, 4 of chunk length, 4 of chunk type, 4 each of width and
    // height, and 1 of bit depth. A shorter file gives 0xFF, which no case expects.
    return png.size() > 25 ? png[25] : 0xFF;  // in the header chunk, after width, height and depth
}

struct Case {
    const char* name;
    int width, height;
    std::function<std::uint32_t(std::mt19937&)> pixel;
    std::uint8_t colourType;  // 2 RGB, 6 RGBA
};

// The expected type follows from the pixels: one that is not fully opaque calls for RGBA, even if
// the whole image is clear.
const Case CASES[] = {
    {"opaque", 37, 21, [](std::mt19937& r) { return 0xFF000000u | (r() & 0xFFFFFF); }, 2},
    {"one pixel", 1, 1, [](std::mt19937&) { return 0xFF1E1F24u; }, 2},
    {"clear or opaque", 16, 9, [](std::mt19937& r) { return r() % 2 ? premultiplied(r, 255) : 0u; }, 6},
    {"every alpha", 256, 3, [](std::mt19937& r) { return premultiplied(r, r() % 256); }, 6},
    {"all clear", 5, 5, [](std::mt19937&) { return 0u; }, 6},
};

class PngEncoderCaseTest : public testing::TestWithParam<Case> {};

TEST_P(PngEncoderCaseTest, DecodesToThePixelsCairosWriterStores) {
    const Case& c = GetParam();
    Surface s = surface(c.width, c.height);
    fill(s.get(), c.pixel);
    std::vector<std::uint8_t> ours = PngEncoder::encode(imageOf(s.get()));
    std::vector<std::uint8_t> cairos = cairoPng(s.get());
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(colourType(ours), c.colourType);
    EXPECT_EQ(colourType(ours), colourType(cairos));
    Decoded decoded = decode(ours);
    // Two unreadable files would compare equal below; checking the width against the case rules
    // that out.
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_TRUE(decoded == decode(cairos)) << "the pixels differ from cairo's file";
}

INSTANTIATE_TEST_SUITE_P(Images, PngEncoderCaseTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "one pixel" becomes "one_pixel".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST(PngEncoderTest, ReadsRowsByTheirStrideAndLeavesThePaddingOut) {
    // Three pixels a row, each row padded to 8 pixels with words that must not appear.
    std::vector<std::uint32_t> words(8 * 2, 0x12345678u);
    const std::uint32_t shown[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF101010, 0xFF202020, 0xFF303030};
    // Maps the six colours onto rows of eight words: i = 4 goes to 4 / 3 * 8 + 4 % 3 = 9, the
    // second pixel of the second row.
    for (int i = 0; i < 6; ++i)
        words[std::size_t(i / 3 * 8 + i % 3)] = shown[i];
    PngEncoder::Image image{reinterpret_cast<const std::uint8_t*>(words.data()), 3, 2, 8 * 4};
    Decoded decoded = decode(PngEncoder::encode(image));
    // All six shown pixels are opaque, while the padding words have alpha 0x12. RGB24 therefore
    // also proves that the padding was not looked at when the colour type was chosen.
    ASSERT_EQ(decoded.format, CAIRO_FORMAT_RGB24);
    ASSERT_EQ(decoded.pixels.size(), 6u * 4);
    for (int i = 0; i < 6; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, decoded.pixels.data() + i * 4, 4);
        // The top byte of an RGB24 word is unused, so only the colour bits are compared.
        EXPECT_EQ(word & 0xFFFFFF, shown[i] & 0xFFFFFF) << "pixel " << i;
    }
}

TEST(PngEncoderTest, RefusesAnImageWithoutPixelsOrAPlaceToWrite) {
    std::uint32_t word = 0xFF000000;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&word);
    EXPECT_TRUE(PngEncoder::encode({nullptr, 1, 1, 4}).empty());
    EXPECT_TRUE(PngEncoder::encode({bytes, 0, 1, 4}).empty());
    EXPECT_TRUE(PngEncoder::encode({bytes, 2, 1, 4}).empty());  // a row shorter than its pixels
    EXPECT_FALSE(PngEncoder::write({bytes, 1, 1, 4}, "/nonexistent-dir/x.png"));
    // Other test runs share the temporary folder: the name is this process's own.
    const auto path =
        std::filesystem::temp_directory_path() / ("png-encoder-test-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(PngEncoder::write({bytes, 1, 1, 4}, path.string()));
    // The PNG signature alone takes 8 bytes, so the file must hold more than that.
    EXPECT_GT(std::filesystem::file_size(path), 8u);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform
