/*
 * Draws the app's sample button into a bitmap at each of its labelled frames and probes chosen
 * pixels instead of comparing whole images.
 */
#include <gtest/gtest.h>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"

namespace platform {
namespace {

// Returns the largest difference among the four 8-bit channels, alpha included. For 0xFF2A2C33 and
// 0xFF3A3D47 the differences are 0, 16, 17 and 20, so the result is 20.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    }
    return worst;
}

// The sample button of the app's package, drawn at each look: the faces' colours, the down look
// two units lower, and a white caption across the middle.
TEST(ArtworkRenderTest, SampleButtonLooks) {
    auto button = ArtworkLibrary::app().instantiateAs<Clip>("A_Button");
    ASSERT_NE(button, nullptr);
    struct Look {
        const char* label;
        std::uint32_t face;
        bool coversRowOne;
    };
    const Look looks[] = {{"mouse_normal", 0xFF2A2C33, true},
                          {"mouse_over", 0xFF3A3D47, true},
                          {"mouse_down", 0xFF222429, false}};
    for (const auto& look : looks) {
        ASSERT_TRUE(button->gotoAndStop(look.label));
        auto image = BitmapData::create(280, 100, true, 0);
        ASSERT_TRUE(image->draw(*button));
        EXPECT_LE(channelDistance(image->getPixel32(20, 80), look.face), 2) << look.label;
        // The image starts fully transparent, so a nonzero pixel was drawn. The lowered face
        // leaves row 1 empty and reaches row 89.
        EXPECT_EQ(image->getPixel32(140, 1) != 0, look.coversRowOne) << look.label;
        EXPECT_EQ(image->getPixel32(140, 89) != 0, !look.coversRowOne) << look.label;
        int white = 0;
        for (int x = 60; x < 220; ++x) {
            for (int y = 30; y < 60; ++y) {
                // Each nearly white pixel adds 1; the margin of 40 admits softened glyph edges.
                white += channelDistance(image->getPixel32(x, y), 0xFFFFFFFF) < 40;
            }
        }
        EXPECT_GT(white, 100) << look.label << ": the caption is drawn";
    }
}

}  // namespace
}  // namespace platform
