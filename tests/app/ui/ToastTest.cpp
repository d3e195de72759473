/*
 * Drives the one shared toast on a headless stage and checks how long it stays up, how it fades,
 * and that it stays out of the way of taps and pictures. The first three tests move the fixture's
 * virtual clock by sums of VISIBLE_MS and FADE_MS, so they hit the time up, the middle of the fade
 * and its end without real waiting. The last two lay a full-area screen under the toast with
 * screenOf: one taps through it, the other reads a pixel of the transition's picture.
 */
#include "app/ui/Toast.h"

#include <gtest/gtest.h>

#include "app/ui/UiTestSupport.h"
#include "app/utils/ScreenTransition.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "platform/display/Bitmap.h"

namespace {

using ToastTest = uitest::UiFixture;

// A screen of one colour over the whole design area, on the background layer.
template <class T>
std::shared_ptr<T> screenOf(std::uint32_t color, bool mouseEvents) {
    // T is the caller's choice: the button in TakesNoTap is built on a platform::Clip, while the
    // picture test needs only a plain container.
    auto screen = std::make_shared<T>();
    screen->graphics().beginFill(color);
    screen->graphics().drawRect(0, 0, 640, 1136);
    screen->graphics().endFill();
    Q3VX_Stage::getInstance().addElement(screen, Q3VX_StageLayerTypes::BACKGROUND, mouseEvents);
    return screen;
}

TEST_F(ToastTest, StaysUpItsTimeThenFadesOutAndHides) {
    Toast& toast = Toast::getInstance();
    EXPECT_EQ(toast.clip()->parent(), Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::INTERFACE).get());
    EXPECT_FALSE(toast.isVisible());

    toast.show("SERIE GUARDADA · 12 REPETICIONES");
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.text(), "SERIE GUARDADA · 12 REPETICIONES");
    EXPECT_DOUBLE_EQ(toast.clip()->alpha(), 1);

    _backend.advance(Toast::VISIBLE_MS);
    EXPECT_TRUE(toast.isVisible());
    EXPECT_DOUBLE_EQ(toast.clip()->alpha(), 1);
    _backend.advance(Toast::FADE_MS / 2);
    EXPECT_TRUE(toast.isVisible());
    EXPECT_GT(toast.clip()->alpha(), 0.05);
    EXPECT_LT(toast.clip()->alpha(), 0.95);
    // The extra tick lets the fade's last step run even if the frames do not fall exactly on its
    // end.
    _backend.advance(Toast::FADE_MS / 2 + TICK_MS);
    EXPECT_FALSE(toast.isVisible());
    // Hidden at full opacity, ready for the next one.
    EXPECT_DOUBLE_EQ(toast.clip()->alpha(), 1);
}

TEST_F(ToastTest, ANewTextWhileUpOrFadingStartsItsTimeAgain) {
    Toast& toast = Toast::getInstance();
    // The second show comes once while the first text is fully up and once halfway through its
    // fade.
    for (std::int64_t shownFor : {std::int64_t(1000), Toast::VISIBLE_MS + Toast::FADE_MS / 2}) {
        toast.show("PESO GUARDADO · 72,5 KG");
        _backend.advance(shownFor);
        toast.show("OBJETIVO GUARDADO · 68 KG");
        EXPECT_EQ(toast.text(), "OBJETIVO GUARDADO · 68 KG");
        EXPECT_DOUBLE_EQ(toast.clip()->alpha(), 1);
        // Half a fade before the second text's own end. An end still counted from the first show
        // would come shownFor ms too early.
        _backend.advance(Toast::VISIBLE_MS + Toast::FADE_MS / 2);
        EXPECT_TRUE(toast.isVisible()) << "after " << shownFor << " ms of the first";
        _backend.advance(Toast::FADE_MS);
        EXPECT_FALSE(toast.isVisible()) << "after " << shownFor << " ms of the first";
    }
}

TEST_F(ToastTest, HideEndsItAtOnceAndNoLaterFadeBringsItBack) {
    Toast& toast = Toast::getInstance();
    toast.show("SERIE GUARDADA · 3 REPETICIONES");
    // 100 ms past the time up, so hide() has to stop a fade that has begun and put the opacity
    // back.
    _backend.advance(Toast::VISIBLE_MS + 100);
    toast.hide();
    EXPECT_FALSE(toast.isVisible());
    EXPECT_DOUBLE_EQ(toast.clip()->alpha(), 1);
    _backend.advance(Toast::FADE_MS * 2);
    EXPECT_FALSE(toast.isVisible());
}

// A tap on a button beneath the toast reaches the button.
TEST_F(ToastTest, TakesNoTap) {
    auto clip = screenOf<platform::Clip>(0x2A2C33, true);
    int releases = 0;
    Q3VX_GenericButton beneath("beneath", clip, [&](const std::string& kind, Q3VX_GenericButton*) {
        // The comparison adds 1 for a release and 0 for other kinds of event.
        releases += kind == Q3VX_GenericButton::MOUSE_UP;
    });
    Toast& toast = Toast::getInstance();
    toast.show("COMPARTIDO EN FACEBOOK");
    tap(*toast.clip());
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(toast.isVisible());
}

// The picture the screen transition slides away is taken without the toast, which stays up.
TEST_F(ToastTest, TheTransitionsPictureLeavesItOut) {
    screenOf<platform::DisplayContainer>(0x1E1F24, false);
    Toast& toast = Toast::getInstance();
    toast.show("SERIE GUARDADA · 12 REPETICIONES");
    const platform::Point inside = centre(*toast.clip());

    ScreenTransition& transition = ScreenTransition::getInstance();
    transition.takeScreenShot();
    EXPECT_TRUE(toast.isVisible());
    ASSERT_EQ(transition.slices().size(), 2u);
    const auto& left = transition.slices()[0];
    auto picture = std::dynamic_pointer_cast<platform::Bitmap>(left->getChildAt(0));
    ASSERT_TRUE(picture);
    // The toast's panel (#2A2C33) is not in the picture: the screen's background is.
    const std::uint32_t pixel = picture->bitmapData()->getPixel32(200, int(inside.y)) & 0xFFFFFF;
    // The mask has dropped the alpha byte, so the pixel compares as plain RGB.
    EXPECT_EQ(pixel, 0x1E1F24u);
    transition.hide();
}

}  // namespace
