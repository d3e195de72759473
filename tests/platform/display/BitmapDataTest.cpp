/*
 * Checks the pixel store from creation to file: each test builds small images, changes them by
 * pixel writes, fills, copies or drawn display objects, and reads single pixels back as
 * 0xAARRGGBB. Bad input is expected to give a null image or a false result. Values that pass
 * through half-transparent storage, JPEG or the renderer are compared with pixelNear and a
 * tolerance, while opaque or untouched pixels are compared exactly. The tests share no state, and
 * the one that writes to disk removes its file afterwards.
 */
#include "platform/display/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/Shape.h"
#include "platform/render/PixelMatch.h"
#include "support/ImageFiles.h"

namespace platform {
namespace {

using test::pixelNear;

TEST(BitmapDataTest, BadSizesGiveNoImage) {
    const int sizes[][2] = {{0, 10}, {10, 0}, {-1, 5}, {BitmapData::MAX_SIDE + 1, 1}, {1, 1 << 30}};
    for (auto& s : sizes)
        EXPECT_EQ(BitmapData::create(s[0], s[1]), nullptr) << s[0] << " x " << s[1];
    // The limit is inclusive: a side of exactly MAX_SIDE works, while the table above holds a side
    // one larger, which must fail.
    auto edge = BitmapData::create(BitmapData::MAX_SIDE, 1);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->width(), BitmapData::MAX_SIDE);
}

TEST(BitmapDataTest, PixelsReadBackUnpremultipliedAndOpaqueImagesIgnoreAlpha) {
    auto image = BitmapData::create(4, 4, true, 0x00FFFFFF);
    EXPECT_EQ(image->getPixel32(0, 0), 0u);  // fully transparent reads as 0
    ASSERT_TRUE(image->setPixel32(1, 1, 0x80FF4020));
    // The tolerance covers premultiplied storage. At alpha 0x80 a channel has only about 128
    // distinct levels, so a value read back can be a step of about 2 away from the one written.
    EXPECT_TRUE(pixelNear(*image, 1, 1, 0x80FF4020, 2));
    EXPECT_FALSE(image->setPixel32(4, 0, 0xFFFFFFFF));
    EXPECT_FALSE(image->setPixel32(-1, 0, 0xFFFFFFFF));
    // An outside read gives 0, the same value as a transparent pixel, so callers can't tell the
    // two apart by the result. An outside write does report itself, by returning false.
    EXPECT_EQ(image->getPixel32(9, 9), 0u);

    // Without transparency the alpha byte is replaced by 0xFF both in the fill colour (0x00 here)
    // and in later writes (0x10 below), and the colour bytes are kept as given.
    auto opaque = BitmapData::create(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF123456u);
    opaque->setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(opaque->getPixel32(1, 1), 0xFFABCDEFu);
}

TEST(BitmapDataTest, FillRectIsClippedToTheImage) {
    auto image = BitmapData::create(10, 10, true, 0);
    // The rectangle is x, y, width, height, so it spans columns -5 to 2 and rows 8 to 27. Clipping
    // leaves columns 0 to 2 of rows 8 and 9, and the checks sit on both sides of those edges.
    EXPECT_TRUE(image->fillRect({-5, 8, 8, 20}, 0xFF00FF00));
    EXPECT_EQ(image->getPixel32(0, 9), 0xFF00FF00u);
    EXPECT_EQ(image->getPixel32(2, 9), 0xFF00FF00u);
    EXPECT_EQ(image->getPixel32(3, 9), 0u);
    EXPECT_EQ(image->getPixel32(0, 7), 0u);
    EXPECT_FALSE(image->fillRect({NAN, 0, 1, 1}, 0xFF000000));
}

TEST(BitmapDataTest, CopyPixelsReplacesAndClipsAndHandlesOverlap) {
    auto source = BitmapData::create(4, 4, true, 0x80FF0000);
    auto target = BitmapData::create(6, 6, true, 0xFF0000FF);
    // Only the source's top left 2 × 2 pixels fit, landing on columns and rows 4 and 5. The rest
    // is dropped and the call still succeeds.
    EXPECT_TRUE(target->copyPixels(*source, {0, 0, 4, 4}, {4, 4}));
    EXPECT_TRUE(pixelNear(*target, 4, 4, 0x80FF0000, 2));  // replaced, not blended
    EXPECT_TRUE(pixelNear(*target, 5, 5, 0x80FF0000, 2));
    EXPECT_EQ(target->getPixel32(3, 3), 0xFF0000FFu);

    // Within one image, downwards by one row: each row must move intact.
    auto strip = BitmapData::create(1, 4, true, 0);
    // Each row gets its own colour, 1 to 4, so a misplaced row can be recognised. Full alpha makes
    // the values read back exactly.
    for (int y = 0; y < 4; ++y)
        strip->setPixel32(0, y, 0xFF000000u | unsigned(y + 1));
    // Rows 0 to 2 move to rows 1 to 3. A plain top-down copy would overwrite row 1 before reading
    // it and spread colour 1 over the whole strip, so row 3 would hold 1 instead of 3.
    EXPECT_TRUE(strip->copyPixels(*strip, {0, 0, 1, 3}, {0, 1}));
    EXPECT_EQ(strip->getPixel32(0, 1), 0xFF000001u);
    EXPECT_EQ(strip->getPixel32(0, 3), 0xFF000003u);

    EXPECT_FALSE(target->copyPixels(*source, {0, 0, INFINITY, 1}, {0, 0}));
    EXPECT_FALSE(target->copyPixels(*source, {0, 0, 1, 1}, {NAN, 0}));
}

TEST(BitmapDataTest, DecodeRejectsBadBytesAndReadsPngAndGif) {
    EXPECT_EQ(BitmapData::decode(std::vector<std::uint8_t>{}), nullptr);
    EXPECT_EQ(BitmapData::decode(nullptr, 10), nullptr);
    EXPECT_EQ(BitmapData::decode(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'}),
              nullptr);

    auto image = BitmapData::create(3, 2, true, 0xFF00FF00);
    image->setPixel32(2, 1, 0x40FF0000);
    std::vector<std::uint8_t> png = image->encodePng();
    // A PNG signature alone takes 8 bytes, so a larger size shows that something follows it. The
    // assertion also guards the halving below.
    ASSERT_GT(png.size(), 8u);
    auto decoded = BitmapData::decode(png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoded->getPixel32(0, 0), 0xFF00FF00u);
    // At alpha 0x40 one stored level is worth about 4 in the colour read back, hence a wider
    // tolerance than for alpha 0x80.
    EXPECT_TRUE(pixelNear(*decoded, 2, 1, 0x40FF0000, 4));
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    // A file cut off halfway gives no image at all, not one with its lower rows missing.
    EXPECT_EQ(BitmapData::decode(truncated), nullptr);

    // A 1 × 1 GIF whose only pixel is transparent white.
    std::vector<std::uint8_t> gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                     0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                     0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                     0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    auto small = BitmapData::decode(gif);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width(), 1);
    // Only alpha is checked, because the colour beneath a fully transparent pixel has no meaning.
    EXPECT_EQ(small->getPixel32(0, 0) >> 24, 0u);
    // The same GIF claiming 65535 × 65535 pixels is refused before anything is decoded.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    // Only four bytes differ from the GIF accepted above, so it is the claimed size that causes
    // the refusal.
    EXPECT_EQ(BitmapData::decode(gif), nullptr);
}

TEST(BitmapDataTest, DecodesJpegOpaque) {
    // 16 × 8: left half red, right half blue; JPEG's loss stays well within the tolerance.
    std::vector<std::uint32_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.push_back(x < 8 ? 0xE02010 : 0x1020D0);
    std::vector<std::uint8_t> jpeg = tornevik::test::jpegFile(16, 8, rgb);
    auto decoded = BitmapData::decode(jpeg);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 16);
    EXPECT_EQ(decoded->height(), 8);
    // The samples at x = 2 and x = 13 keep clear of the colour change at x = 8, where JPEG may
    // blend the two halves.
    EXPECT_TRUE(pixelNear(*decoded, 2, 4, 0xFFE02010, 24));
    EXPECT_TRUE(pixelNear(*decoded, 13, 4, 0xFF1020D0, 24));
    // Twenty bytes end well before any pixel data, yet they still begin like a JPEG, so the
    // failure has to be noticed during decoding.
    std::vector<std::uint8_t> truncated(jpeg.begin(), jpeg.begin() + 20);
    EXPECT_EQ(BitmapData::decode(truncated), nullptr);
}

TEST(BitmapDataTest, AnAnimatedGifGivesItsFirstFrame) {
    // 1 × 1, colours red and blue; the first frame shows red, the second blue.
    std::vector<std::uint8_t> gif = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00,
                                     0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
    for (std::uint8_t pixelCode : {0x44, 0x4C}) {  // clear, index 0 or 1, end: 3-bit codes
        const std::uint8_t frame[] = {0x21, 0xF9, 0x04, 0x00, 0x0A,      0x00, 0x00, 0x00,
                                      0x2C, 0x00, 0x00, 0x00, 0x00,      0x01, 0x00, 0x01,
                                      0x00, 0x00, 0x02, 0x02, pixelCode, 0x01, 0x00};
        // Each pass appends one complete frame behind the shared header and colours. The closing
        // byte follows once, after the loop, since anything behind it would not belong to the
        // image.
        gif.insert(gif.end(), std::begin(frame), std::end(frame));
    }
    gif.push_back(0x3B);
    auto image = BitmapData::decode(gif);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel32(0, 0), 0xFFFF0000u);
}

TEST(BitmapDataTest, DrawUsesTheTransformAndSmoothing) {
    auto pair = BitmapData::create(2, 1, false, 0xFF000000);
    pair->setPixel32(1, 0, 0xFFFFFFFF);
    Bitmap bitmap(pair, false);
    bitmap.setPosition(500, 500);  // ignored: the given transform replaces the object's own

    auto blocky = BitmapData::create(20, 10, true, 0);
    // At ten times the size the black pixel fills columns 0 to 9 and the white one columns 10 to
    // 19. Without smoothing the change is abrupt, so neighbours 9 and 10 must be pure black and
    // pure white.
    ASSERT_TRUE(blocky->draw(bitmap, Matrix::scaling(10, 10)));
    EXPECT_TRUE(pixelNear(*blocky, 9, 5, 0xFF000000));
    EXPECT_TRUE(pixelNear(*blocky, 10, 5, 0xFFFFFFFF));

    auto smooth = BitmapData::create(20, 10, true, 0);
    ASSERT_TRUE(smooth->draw(bitmap, Matrix::scaling(10, 10), true));
    // The image is grey, so its lowest byte stands for the brightness. The wide range proves that
    // black and white are mixed at the edge without tying the test to one exact filter.
    std::uint32_t mid = smooth->getPixel32(10, 5) & 0xFF;
    EXPECT_GT(mid, 0x20u);
    EXPECT_LT(mid, 0xE0u);

    EXPECT_FALSE(smooth->draw(bitmap, Matrix{NAN, 0, 0, 1, 0, 0}));
}

TEST(BitmapDataTest, DrawDrawsChildrenAndHonoursTheClip) {
    DisplayContainer box;
    auto square = std::make_shared<Shape>();
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(0, 0, 10, 10);
    square->setPosition(5, 5);
    box.addChild(square);
    auto image = BitmapData::create(20, 20, true, 0);
    Rect clip{0, 0, 10, 20};
    // The square covers 5 to 15 both ways, and the shift moves it to columns 7 to 17. The clip
    // ends at column 10, leaving columns 7 to 9. Pixel 6 lies in the unshifted square, so it would
    // be red if the matrix were ignored.
    ASSERT_TRUE(image->draw(box, Matrix::translation(2, 0), false, &clip));
    EXPECT_TRUE(pixelNear(*image, 8, 8, 0xFFFF0000));
    EXPECT_EQ(image->getPixel32(12, 8), 0u);  // drawn area, but outside the clip
    EXPECT_EQ(image->getPixel32(6, 8), 0u);   // left of the shape after the shift
}

TEST(BitmapDataTest, DrawIgnoresTheObjectsOwnLookButNotItsChildrens) {
    DisplayContainer box;
    box.setAlpha(0.2);
    box.setVisible(false);
    auto left = std::make_shared<Shape>();
    left->graphics().beginFill(0xFF0000);
    left->graphics().drawRect(0, 0, 5, 5);
    auto right = std::make_shared<Shape>();
    right->graphics().beginFill(0xFF0000);
    right->graphics().drawRect(5, 0, 5, 5);
    right->setAlpha(0.5);
    box.addChild(left);
    box.addChild(right);
    auto image = BitmapData::create(10, 5, true, 0);
    // With no matrix given, the children land at their own coordinates. Were the box's alpha
    // applied, the left half would have alpha 0x33 instead of 0xFF, and were its visibility
    // applied, nothing would appear.
    ASSERT_TRUE(image->draw(box));
    EXPECT_TRUE(pixelNear(*image, 2, 2, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*image, 7, 2, 0x80FF0000));
}

TEST(BitmapDataTest, CloneIsIndependentAndSavePngWritesAFile) {
    auto image = BitmapData::create(2, 2, true, 0xFF102030);
    auto copy = image->clone();
    // The write goes to the copy, and the original must keep its colour; sharing one pixel buffer
    // would show here.
    copy->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(image->getPixel32(0, 0), 0xFF102030u);
    std::string path = (std::filesystem::temp_directory_path() / "bitmapdata-test.png").string();
    // This has to be an assertion that stops the test, since file_size below throws when the file
    // is missing.
    ASSERT_TRUE(image->savePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 8u);
    std::filesystem::remove(path);
    EXPECT_FALSE(image->savePng("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace platform
