#include "platform/image/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "support/ImageFiles.h"

namespace platform {
namespace {

using tornevik::test::gifFile;
using tornevik::test::GifFrame;
using tornevik::test::jpegFile;
using tornevik::test::pngFile;

struct Decoded {
    int width = 0, height = 0;
    bool transparent = false;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

// Decodes into a buffer of the size the header announces, refusing anything past `maxSide`.
std::optional<Decoded> decode(const std::vector<std::uint8_t>& bytes, int maxSide = 4096) {
    Decoded out;
    bool ok = ImageDecoder::decode(
        bytes.data(), bytes.size(), [&](int w, int h, bool transparent) -> std::uint32_t* {
            if (w > maxSide || h > maxSide)
                return nullptr;
            out = {w, h, transparent,
                   std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), 0xDEADBEEF)};
            return out.pixels.data();
        });
    if (!ok)
        return std::nullopt;
    return out;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Four pixels that tell rows and columns apart, one of them half transparent (premultiplied when
// decoded: 0x80 of red is 0x80 0x80 0 0).
const std::vector<std::uint32_t> QUAD = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FF0000};
const std::uint32_t QUAD_PREMULTIPLIED[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80800000};

TEST(ImageDecoderTest, PngOfEveryLayoutGivesItsPremultipliedColours) {
    for (tornevik::test::PngLayout layout :
         {tornevik::test::PngLayout{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "interlaced " << layout.interlaced << ", palette " << layout.palette);
        auto image = decode(pngFile(2, 2, QUAD, layout));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 2);
        EXPECT_TRUE(image->transparent);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(image->pixels[std::size_t(i)], QUAD_PREMULTIPLIED[i], 1))
                << std::hex << image->pixels[std::size_t(i)];
    }
}

TEST(ImageDecoderTest, AnInterlacedPngPutsEveryPassInItsPlace) {
    // 9 × 9 reaches all seven passes; each pixel's colour encodes its place. All colours are
    // opaque, so the palette has no transparency and the image is opaque.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            pixels.push_back(0xFF000000u | std::uint32_t(x * 20) << 16 | std::uint32_t(y * 20) << 8);
    auto image = decode(pngFile(9, 9, pixels, {true, true}));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->transparent);
    EXPECT_EQ(image->pixels, pixels);
}

TEST(ImageDecoderTest, JpegGivesOpaqueColoursAndGreys) {
    std::vector<std::uint32_t> halves;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            halves.push_back(x < 8 ? 0xE02010 : 0x1020D0);
    for (bool progressive : {false, true}) {
        auto image = decode(jpegFile(16, 8, halves, {false, progressive}));
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->transparent);
        EXPECT_TRUE(near(image->at(2, 4), 0xFFE02010, 24)) << std::hex << image->at(2, 4);
        EXPECT_TRUE(near(image->at(13, 4), 0xFF1020D0, 24)) << std::hex << image->at(13, 4);
    }
    auto grey = decode(jpegFile(8, 8, std::vector<std::uint32_t>(64, 0x80), {true}));
    ASSERT_TRUE(grey);
    EXPECT_TRUE(near(grey->at(3, 3), 0xFF808080, 2)) << std::hex << grey->at(3, 3);
}

TEST(ImageDecoderTest, GifGivesItsFirstFrameOnTheScreenWithTransparency) {
    const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // A 3 × 3 screen, a 2 × 2 first frame at (1, 1) whose colour 3 is transparent, and a second
    // frame covering everything in blue that must not be shown.
    GifFrame first{1, 1, 2, 2, {0, 1, 3, 2}, false, 3};
    GifFrame second{0, 0, 3, 3, std::vector<std::uint8_t>(9, 2)};
    auto image = decode(gifFile(3, 3, colours, {first, second}));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->transparent);
    EXPECT_EQ(image->at(0, 0), 0u);  // outside the frame
    EXPECT_EQ(image->at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(image->at(2, 1), 0xFF00FF00u);
    EXPECT_EQ(image->at(1, 2), 0u);  // the transparent colour
    EXPECT_EQ(image->at(2, 2), 0xFF0000FFu);

    // Interlaced, 1 × 9: rows come in four passes and land in order; a full opaque frame is opaque.
    GifFrame column{0, 0, 1, 9, {0, 1, 2, 3, 0, 1, 2, 3, 0}, true};
    auto interlaced = decode(gifFile(1, 9, colours, {column}));
    ASSERT_TRUE(interlaced);
    EXPECT_FALSE(interlaced->transparent);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(interlaced->at(0, y), 0xFF000000u | colours[y % 4]) << "row " << y;
}

// A PNG header claiming 100000 × 100000 pixels, followed by a few bytes of picture data.
const std::vector<std::uint8_t> HUGE_PNG = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA8, 0x52, 0x0B, 0xC8, 0x00,
    0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x40, 0x05, 0x00, 0x00, 0x10, 0x00,
    0x01, 0x39, 0xBD, 0x8F, 0x65, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST(ImageDecoderTest, TheSizeComesFromTheHeaderBeforeAnyPixelMemory) {
    int askedWidth = 0, askedHeight = 0;
    bool ok =
        ImageDecoder::decode(HUGE_PNG.data(), HUGE_PNG.size(), [&](int w, int h, bool) -> std::uint32_t* {
            askedWidth = w;
            askedHeight = h;
            return nullptr;
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(askedWidth, 100000);
    EXPECT_EQ(askedHeight, 100000);

    // The same for every format: a refusal stops the decoder.
    const std::uint32_t colours[4] = {0, 0, 0, 0};
    for (const auto& file : {pngFile(2, 2, QUAD), jpegFile(16, 8, std::vector<std::uint32_t>(128, 0)),
                             gifFile(3, 3, colours, {GifFrame{0, 0, 1, 1, {0}}})})
        EXPECT_FALSE(decode(file, 1));
}

TEST(ImageDecoderTest, BrokenAndHostileFilesAreRefused) {
    std::vector<std::uint8_t> png = pngFile(2, 2, QUAD);
    std::vector<std::uint8_t> jpeg = jpegFile(16, 16, std::vector<std::uint32_t>(256, 0x336699));
    const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<std::uint8_t> gif = gifFile(2, 2, colours, {GifFrame{0, 0, 2, 2, {0, 1, 2, 3}}});
    std::vector<std::uint8_t> badCrc = png;
    badCrc[30] ^= 0xFF;  // in the header chunk's checksum
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"not an image", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'}},
        // A Huffman table whose sixteen code counts add up past 256.
        {"jpeg huffman counts",
         {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x1F, 0x00, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
          0x80}},
        // A valid header chunk, then a picture data chunk of length zero.
        {"png zero-length chunk",
         {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
          0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
          0xB6, 0x0D, 0x24, 0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x35, 0xAF, 0x06, 0x1E,
          0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}},
        {"png header checksum", badCrc},
        {"png cut short", {png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)}},
        {"jpeg cut short", {jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3)}},
        {"jpeg header only", {jpeg.begin(), jpeg.begin() + 20}},
        {"gif cut short", {gif.begin(), gif.end() - 6}},
        {"gif without a frame", {gif.begin(), gif.begin() + 25}},
        {"gif of zero size", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0x3B}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decode(c.bytes)) << c.what;
}

}  // namespace
}  // namespace platform
