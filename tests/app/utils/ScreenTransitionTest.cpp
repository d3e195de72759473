#include "app/utils/ScreenTransition.h"

#include <gtest/gtest.h>

#include "framework/core/Q3VX_AbstractMain.h"
#include "framework/core/Q3VX_StateClass.h"
#include "framework/display/ui/Q3VX_FocusRing.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"

namespace {

constexpr std::uint32_t RED = 0xFFD02020;
constexpr std::uint32_t BLUE = 0xFF2040D0;

// A screen that fills the design area with one colour and follows the transition protocol.
template <std::uint32_t COLOR, bool SLIDE>
class ColourState : public Q3VX_AbstractState {
public:
    using Q3VX_AbstractState::Q3VX_AbstractState;

protected:
    void create() override {
        _clip = std::make_shared<platform::DisplayContainer>();
        _clip->graphics().beginFill(COLOR & 0xFFFFFF, 1.0);
        _clip->graphics().drawRect(0, 0, 640, 1136);
        _clip->graphics().endFill();
        Q3VX_Stage::getInstance().addElement(_clip, Q3VX_StageLayerTypes::BACKGROUND, true);
        if (SLIDE)
            ScreenTransition::getInstance().animateScreen();
    }

public:
    void destroy() override {
        ScreenTransition::getInstance().takeScreenShot();
        ScreenTransition::getInstance().show();
        Q3VX_Stage::getInstance().removeElement(_clip);
        Q3VX_AbstractState::destroy();
    }

private:
    std::shared_ptr<platform::DisplayContainer> _clip;
};

using RedState = ColourState<RED, false>;
using BlueState = ColourState<BLUE, true>;
using RedSlideState = ColourState<RED, true>;

class ScreenTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        _loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
        _main = std::make_shared<Q3VX_AbstractMain>(_loop, 640, 1136);
        _backend.root().addChild(_main);
        _loop->changeState(Q3VX_StateClass::of<RedState>());
        _backend.advance(20);
    }
    std::uint32_t pixel(int x, int y) { return _backend.renderFrame().getPixel32(x, y); }
    // A pixel of a slice's picture, in the slice's own coordinates.
    static std::uint32_t slicePixel(const ScreenTransition& transition, std::size_t slice, int x, int y) {
        auto image =
            std::dynamic_pointer_cast<platform::Bitmap>(transition.slices().at(slice)->getChildAt(0));
        return image && image->bitmapData() ? image->bitmapData()->getPixel32(x, y) : 0;
    }

    platform::HeadlessBackend _backend;
    std::shared_ptr<Q3VX_AbstractGameLoop> _loop;
    std::shared_ptr<Q3VX_AbstractMain> _main;
};

// Colours after drawing may differ by rounding; compare channel by channel.
bool near(std::uint32_t actual, std::uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > 3)
            return false;
    }
    return true;
}

TEST_F(ScreenTransitionTest, SnapshotCoversNewScreenFromItsFirstFrameAndIsGoneAfterTheSlide) {
    ASSERT_TRUE(near(pixel(320, 568), RED));
    _loop->changeState(Q3VX_StateClass::of<BlueState>());
    _backend.advance(17);  // the tick that destroys the red screen and builds the blue one
    ScreenTransition& transition = ScreenTransition::getInstance();
    ASSERT_EQ(transition.slices().size(), 2u);
    EXPECT_TRUE(transition.container()->visible());
    EXPECT_TRUE(near(pixel(10, 100), RED));
    EXPECT_TRUE(near(pixel(630, 1100), RED));

    // Half a second in, most of the way is done: the middle shows the new screen.
    _backend.advance(500);
    EXPECT_TRUE(near(pixel(320, 568), BLUE));
    EXPECT_TRUE(near(pixel(2, 568), RED));
    // The sliding halves never take a press: it reaches the new screen.
    auto target = _backend.root().hitTarget(2, 568);
    ASSERT_TRUE(target);
    EXPECT_FALSE(transition.container()->contains(target.get()));

    _backend.advance(1600);
    EXPECT_FALSE(transition.container()->visible());
    EXPECT_EQ(transition.container()->numChildren(), 0);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{320, 568}, std::pair{637, 1133}})
        EXPECT_TRUE(near(pixel(x, y), BLUE)) << x << "," << y;
}

// The second click of a double click, a press held past the first moments and a press held from
// the old screen reach nothing of the new one; once settled it takes taps.
TEST_F(ScreenTransitionTest, ClicksOfTheFirstMomentsOfAChangeReachNothing) {
    int releases = 0;
    Q3VX_Stage::getInstance()
        .layer(Q3VX_StageLayerTypes::BACKGROUND)
        ->addEventListener(platform::EventType::MOUSE_UP, [&](platform::Event&) { ++releases; });
    const PointerGuard& guard = ScreenTransition::getInstance().guard();

    _loop->changeState(Q3VX_StateClass::of<BlueState>());
    _backend.advance(20);
    ASSERT_TRUE(guard.isRaised());
    _backend.tap(320, 600);
    _backend.advance(200);
    _backend.pointerDown(320, 600);
    _backend.advance(ScreenTransition::SETTLE_MS);
    EXPECT_TRUE(guard.isRaised()) << "a held press keeps it";
    _backend.pointerUp(320, 600);
    EXPECT_FALSE(guard.isRaised());
    EXPECT_EQ(releases, 0);
    _backend.tap(320, 600);
    EXPECT_EQ(releases, 1);

    _backend.pointerDown(320, 600);
    _loop->changeState(Q3VX_StateClass::of<RedSlideState>());
    _backend.advance(ScreenTransition::SETTLE_MS + 100);
    _backend.pointerUp(320, 600);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(guard.isRaised());
}

// Nor does the keyboard: Tab in the first moments finds nothing and shows no ring over the old
// screen's picture; once settled it reaches the new screen's button.
TEST_F(ScreenTransitionTest, TheFocusRingWaitsForTheChangeToSettle) {
    auto button = std::make_shared<platform::DisplayContainer>();
    button->graphics().beginFill(0x20A020);
    button->graphics().drawRect(0, 0, 200, 80);
    button->graphics().endFill();
    button->setButtonMode(true);
    button->setPosition(220, 500);
    Q3VX_Stage::getInstance().addElement(button, Q3VX_StageLayerTypes::INTERFACE, true);
    Q3VX_FocusChain& chain = Q3VX_FocusChain::getInstance();
    auto tab = [this] {
        _backend.root().keyDown(Q3VX_KeyCodes::KEY_TAB, Q3VX_KeyCodes::KEY_TAB, false, false, false);
        _backend.root().keyUp(Q3VX_KeyCodes::KEY_TAB, Q3VX_KeyCodes::KEY_TAB, false, false, false);
        _backend.advance(17);
    };

    _loop->changeState(Q3VX_StateClass::of<BlueState>());
    _backend.advance(20);
    ASSERT_TRUE(ScreenTransition::getInstance().guard().isRaised());
    tab();
    EXPECT_EQ(chain.current(), nullptr);
    EXPECT_FALSE(chain.ring()->isShown());
    _backend.advance(ScreenTransition::SETTLE_MS);
    tab();
    EXPECT_EQ(chain.current(), button);
    EXPECT_TRUE(chain.ring()->isShown());
    Q3VX_Stage::getInstance().removeElement(button);
}

TEST_F(ScreenTransitionTest, SecondChangeDuringASlideRestartsFromTheCurrentDisplay) {
    _loop->changeState(Q3VX_StateClass::of<BlueState>());
    _backend.advance(17);
    _backend.advance(300);
    // The left edge still shows red from the old picture, the middle the blue screen.
    ASSERT_TRUE(near(pixel(2, 568), RED));
    _loop->changeState(Q3VX_StateClass::of<RedSlideState>());
    _backend.advance(17);
    ScreenTransition& transition = ScreenTransition::getInstance();
    ASSERT_EQ(transition.slices().size(), 2u);
    EXPECT_EQ(transition.container()->numChildren(), 2);
    // The new pictures are taken without the old slices: the blue screen from edge to edge.
    EXPECT_TRUE(near(slicePixel(transition, 1, 0, 568), BLUE));
    EXPECT_TRUE(near(slicePixel(transition, 0, 2, 568), BLUE));
    EXPECT_DOUBLE_EQ(transition.slices()[0]->x(), 0);
    EXPECT_DOUBLE_EQ(transition.slices()[1]->x(), 320);
    _backend.advance(2100);
    EXPECT_FALSE(transition.container()->visible());
    EXPECT_EQ(transition.container()->numChildren(), 0);
}

}  // namespace
