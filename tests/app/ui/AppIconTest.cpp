#include "app/ui/AppIcon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace {

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return largest;
}

// The window's icon is drawn in code; it must show what the installed icon files show.
TEST(AppIconTest, drawsTheDesignOfTheInstalledIcon) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::string(source) + "/assets/icons/tornevik-128.png", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto installed = platform::BitmapData::decode(bytes);
    ASSERT_NE(installed, nullptr);
    auto drawn = AppIcon::image(128);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->width(), 128);
    ASSERT_EQ(drawn->height(), 128);

    struct Point {
        int x, y;
        std::uint32_t argb;
    } points[] = {
        {1, 1, 0x00000000},      // outside the rounded square: transparent
        {10, 64, 0xFF1E1F24},    // the dark square
        {64, 96, 0xFFCEDE00},    // the disc below the letter
        {40, 64, 0xFFCEDE00},    // the disc beside the letter
        {64, 47, 0xFF1E1F24},    // the letter's bar
        {64, 80, 0xFF1E1F24},    // the letter's stem
        {120, 64, 0xFF1E1F24},   // the square's right side
        {125, 125, 0x00000000},  // beyond its rounded corner
    };
    for (const Point& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        std::uint32_t pixel = drawn->getPixel32(p.x, p.y);
        if ((p.argb >> 24) == 0) {
            EXPECT_EQ(pixel >> 24, 0u);
            EXPECT_EQ(installed->getPixel32(p.x, p.y) >> 24, 0u);
            continue;
        }
        EXPECT_LE(channelDistance(pixel, p.argb), 2) << std::hex << pixel;
        EXPECT_LE(channelDistance(installed->getPixel32(p.x, p.y), p.argb), 2)
            << std::hex << installed->getPixel32(p.x, p.y);
    }
}

}  // namespace
