/*
 * Draws the menu's banners and the input dialog from the artwork library into bitmaps and checks
 * their bounds and pixels. Each drawing goes over a chosen underlay, magenta or white, so that a
 * place the artwork fails to cover or darken shows in the pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"

namespace {

// Compares red, green and blue one by one and ignores alpha, so 0xFFCEDE00 matches 0xCEDE00. A
// difference equal to the tolerance still passes.
bool near(std::uint32_t actual, std::uint32_t expected, int tolerance = 6) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The strip slides each banner by its own width, so every banner must fill the slot exactly.
TEST(MenuArtworkTest, EveryLocalBannerFillsTheSlotAndLooksDifferent) {
    auto banners = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_Banners");
    ASSERT_TRUE(banners);
    std::set<std::uint32_t> backgrounds;
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        auto banner = banners->getChildByName("banner" + std::to_string(i));
        ASSERT_TRUE(banner);
        platform::Rect bounds = banner->getBounds(banner.get());
        EXPECT_NEAR(bounds.x, 0, 0.5);
        EXPECT_NEAR(bounds.y, 0, 0.5);
        EXPECT_NEAR(bounds.width, 640, 0.5);
        EXPECT_NEAR(bounds.height, 110, 0.5);
        auto image = platform::BitmapData::create(640, 110, false, 0xFFFF00FF);
        image->draw(*banner);
        // Nothing of the magenta underlay shows through at the corners.
        for (auto [x, y] : {std::pair{1, 1}, std::pair{638, 1}, std::pair{1, 108}, std::pair{638, 108}})
            EXPECT_FALSE(near(image->getPixel32(x, y), 0xFF00FF, 40)) << x << "," << y;
        // The mask keeps the upper four bits of each channel, so 0xFF1E1F24 becomes 0x101020 and
        // slight differences in shade seldom count as another background.
        backgrounds.insert(image->getPixel32(200, 100) & 0xF0F0F0);
    }
    // Of the seven banners, two may share a tone, but no more.
    EXPECT_GE(backgrounds.size(), 6u);
}

TEST(MenuArtworkTest, DialogDimsTheWholeScreenAndShowsALimeSaveButton) {
    auto dialog = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_InputDialog");
    ASSERT_TRUE(dialog);
    platform::Rect bounds = dialog->getBounds(dialog.get());
    EXPECT_LE(bounds.x, 0);
    EXPECT_LE(bounds.y, 0);
    EXPECT_GE(bounds.x + bounds.width, 640);
    EXPECT_GE(bounds.y + bounds.height, 1136);
    auto image = platform::BitmapData::create(640, 1136, false, 0xFFFFFFFF);
    image->draw(*dialog);
    // White under the backdrop comes out dark everywhere outside the panel.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{634, 1130}, std::pair{320, 900}})
        EXPECT_LT(image->getPixel32(x, y) & 0xFF, 0x50) << x << "," << y;
    auto save = dialog->getChildByName("btnGuardar");
    ASSERT_TRUE(save);
    // The dialog was drawn without a matrix, so bounds in its own coordinates are also pixel
    // positions in the image.
    platform::Rect button = save->getBounds(dialog.get());
    EXPECT_TRUE(near(image->getPixel32(int(button.x + 20), int(button.y + button.height / 2)), 0xCEDE00));
}

}  // namespace
