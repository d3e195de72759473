#include "platform/demo/DemoScene.h"

#include <gtest/gtest.h>

#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/render/PixelMatch.h"

namespace platform {
namespace {

using test::pixelNear;

std::uint32_t opaque(std::uint32_t rgb) {
    return 0xFF000000 | rgb;
}

class DemoSceneTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    std::shared_ptr<DisplayContainer> scene = DemoScene::build(backend.root());
    const BitmapData& frame = backend.renderFrame();

    bool at(double x, double y, std::uint32_t rgb, int tolerance = 3) {
        auto result = pixelNear(frame, int(x), int(y), opaque(rgb), tolerance);
        if (!result)
            ADD_FAILURE() << result.message();
        return result;
    }
};

TEST_F(DemoSceneTest, PanelsButtonsAndBackgroundHaveTheAppColours) {
    at(5, 5, DemoScene::BACKGROUND);
    at(630, 1120, DemoScene::BACKGROUND);
    const Rect& h = DemoScene::HEADER;
    at(h.x + 100, h.y + 10, DemoScene::PANEL);
    at(h.x + 1, h.y + 1, DemoScene::BACKGROUND);  // cut off by the rounded corner
    at(h.x + 28, h.y + 75, DemoScene::ACCENT);    // the accent bar
    const Rect& b = DemoScene::PRIMARY_BUTTON;
    at(b.x + 10, b.y + b.height / 2, DemoScene::ACCENT);
    at(b.x + 2, b.y + 2, DemoScene::BACKGROUND);
    // Radius 24: a point 10 units in from both edges is inside the corner's curve.
    at(b.x + 10, b.y + 10, DemoScene::ACCENT, 40);
    const Rect& s = DemoScene::SECONDARY_BUTTON;
    at(s.x + 20, s.y + s.height / 2 + 30, DemoScene::PANEL);
    at(s.x + s.width / 2, s.y, DemoScene::SECONDARY, 60);  // the outline
}

TEST_F(DemoSceneTest, ClipShowsItsLabelledFrame) {
    auto clip = std::dynamic_pointer_cast<Clip>(
        std::dynamic_pointer_cast<DisplayContainer>(scene->getChildByName("info"))
            ->getChildByName("mcEstado"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->currentLabel(), "encendido");
    at(DemoScene::LIGHT_X, DemoScene::LIGHT_Y, DemoScene::ACCENT);
    ASSERT_TRUE(clip->gotoAndStop("apagado"));
    backend.renderFrame();
    at(DemoScene::LIGHT_X, DemoScene::LIGHT_Y, 0x666666);
}

TEST_F(DemoSceneTest, ImagesAreBlockyOrSmoothAndTheAvatarIsRound) {
    // 16-pixel cells scaled ×2: a cell edge every 32 units, lime cell first on the top row.
    const Rect& blocky = DemoScene::BLOCKY_IMAGE;
    at(blocky.x + 16, blocky.y + 16, DemoScene::ACCENT);
    at(blocky.x + 48, blocky.y + 16, DemoScene::PANEL);
    at(blocky.x + 31, blocky.y + 16, DemoScene::ACCENT, 0);  // a hard edge
    at(blocky.x + 32, blocky.y + 16, DemoScene::PANEL, 0);
    const Rect& smooth = DemoScene::SMOOTH_IMAGE;
    std::uint32_t edge = frame.getPixel32(int(smooth.x + 32), int(smooth.y + 16));
    EXPECT_NE(edge, opaque(DemoScene::ACCENT));
    EXPECT_NE(edge, opaque(DemoScene::PANEL));
    // Outside the round mask, inside the image's square: the header panel shows.
    double r = DemoScene::AVATAR_RADIUS;
    at(DemoScene::AVATAR_X - r + 4, DemoScene::AVATAR_Y - r + 4, DemoScene::PANEL);
    // The image's second cell on its second row (lime) is a quarter of a radius up-left of the centre.
    at(DemoScene::AVATAR_X - r / 4, DemoScene::AVATAR_Y - r / 4, DemoScene::ACCENT);
}

TEST_F(DemoSceneTest, HalfTransparentBadgeIsOneLayer) {
    auto badge =
        std::dynamic_pointer_cast<DisplayContainer>(scene->getChildByName("info"))->getChildByName("badge");
    ASSERT_NE(badge, nullptr);
    Rect area = badge->getBounds(&backend.root());
    // The bar (left end) and the overlap of bar and dot (x = 120 within the badge) look the same.
    std::uint32_t bar = frame.getPixel32(int(area.x + 20), int(area.y + 30));
    std::uint32_t overlap = frame.getPixel32(int(area.x + 120), int(area.y + 30));
    EXPECT_TRUE(test::colorNear(bar, overlap, 2));
    EXPECT_FALSE(test::colorNear(bar, opaque(DemoScene::ACCENT), 20));
    EXPECT_FALSE(test::colorNear(bar, opaque(DemoScene::PANEL), 20));
}

// The Spanish line: its box fits the text, and the drawn ink (every pixel that is not the panel
// colour around it) lies within that box, filling most of it.
TEST_F(DemoSceneTest, SpanishTextIsDrawnWithinItsMeasuredBounds) {
    auto field = std::dynamic_pointer_cast<TextField>(
        std::dynamic_pointer_cast<DisplayContainer>(scene->getChildByName("info"))
            ->getChildByName("tfTexto"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), DemoScene::SPANISH_TEXT);
    EXPECT_EQ(field->numLines(), 1);
    Rect box = field->getBounds(&backend.root());
    EXPECT_NEAR(box.x, DemoScene::TEXT_X, 0.5);
    EXPECT_NEAR(box.y, DemoScene::TEXT_Y, 0.5);
    // 37 characters of 28-unit DejaVu Sans: about 0.5 em each.
    EXPECT_GT(box.width, 380);
    EXPECT_LT(box.width, 600);
    EXPECT_GT(box.height, 28);
    EXPECT_LT(box.height, 48);

    int left = 10000, right = -1, top = 10000, bottom = -1, white = 0;
    const Rect& panel = DemoScene::INFO;
    for (int y = int(box.y) - 20; y < int(box.bottom()) + 20; ++y) {
        for (int x = int(panel.x) + 30; x < int(panel.right()) - 30; ++x) {
            std::uint32_t p = frame.getPixel32(x, y);
            if (test::colorNear(p, opaque(DemoScene::PANEL), 8))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            white += test::colorNear(p, opaque(DemoScene::TEXT), 16) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_GE(left, box.x - 1);
    EXPECT_LE(right, box.right() + 1);
    EXPECT_GE(top, box.y - 1);
    EXPECT_LE(bottom, box.bottom() + 1);
    EXPECT_LT(left - box.x, 14);         // the "¿" starts near the left edge (gutter and bearing)
    EXPECT_LT(box.right() - right, 14);  // the "!" ends near the right edge
    EXPECT_GT(bottom - top, 20);         // accents above, the descent of "¿" below
}

TEST_F(DemoSceneTest, ButtonsCarryTheirCaptions) {
    for (const char* name : {"btnEmpezar", "btnVolver"}) {
        SCOPED_TRACE(name);
        auto button = std::dynamic_pointer_cast<DisplayContainer>(scene->getChildByName(name));
        ASSERT_NE(button, nullptr);
        auto caption = button->getChildAs<TextField>("tfCaption");
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->text().empty());
        // Centred: the text's middle is within a few units of the button's middle.
        Rect area = button->getBounds(&backend.root());
        double textLeft = area.x + (caption->width() - caption->textWidth()) / 2;
        EXPECT_NEAR(textLeft + caption->textWidth() / 2, area.x + area.width / 2, 4);
    }
}

}  // namespace
}  // namespace platform
