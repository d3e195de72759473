/*
 * Checks how a game state loads its items, shows their progress on the loader layer and becomes
 * READY. The state listens for the loader's notices and, when asked to, keeps a progress display
 * that it releases at the end of the load or when it is destroyed. The waits on the state use
 * drainUntil with its tick flag, so that frames pass along with the loading work.
 */
#include "framework/core/Q3VX_AbstractState.h"

#include "framework/core/Q3VX_StateClass.h"
#include "framework/loader/LoaderTestSupport.h"
#include "framework/loader/Q3VX_DefaultLoaderProgress.h"
#include "framework/loader/Q3VX_TextLoader.h"
#include "framework/stage/Q3VX_Stage.h"
#include "platform/display/BitmapData.h"

using namespace frameworktest;

namespace {

// Counts how often the state reports that its resources are complete and gives access to the
// display the base class holds.
class PreloadState : public Q3VX_AbstractState {
public:
    using Q3VX_AbstractState::Q3VX_AbstractState;
    void loadResourcesComplete() override { ++completions; }
    // Returns the base class's own pointer, so a null here means that the state has no display at
    // that moment.
    const std::shared_ptr<Q3VX_AbstractLoaderProgress>& progress() const { return _loaderProgress; }
    int completions = 0;
};

class StatePreloadTest : public LoaderTest {
protected:
    // The base SetUp comes first, then attachMain builds the stage and its layers, and then the
    // state is requested. The state is read after one frame of 17 ms, and the cast gives null if
    // it isn't the one asked for.
    void SetUp() override {
        LoaderTest::SetUp();
        attachMain();
        gameLoop->changeState(Q3VX_StateClass::of<PreloadState>());
        advance(17);
        state = std::dynamic_pointer_cast<PreloadState>(gameLoop->currentState());
        ASSERT_NE(state, nullptr);
    }
    std::shared_ptr<Q3VX_Layer> loaderLayer() {
        return Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::LOADER);
    }

    std::shared_ptr<PreloadState> state;
};

// The clip is placed at (320, 568), the middle of the 640 by 1136 stage, and has one frame for
// each percent from 1 to 100.
TEST_F(StatePreloadTest, DefaultDisplayFollowsTheLoadOnTheLoaderLayerAndGoesWhenDone) {
    server.serveBody("/big", std::string(2 << 20, 'b'));
    writeFile("a.txt", "a");
    std::vector<std::int32_t> ids = {add(std::make_shared<Q3VX_TextLoader>(server.url("/big"))),
                                     add(std::make_shared<Q3VX_TextLoader>("a.txt"))};
    state->loadResources(ids, true);
    EXPECT_EQ(state->state(), Q3VX_StateTypes::LOADING);
    // This pointer keeps the display alive after the state has let go of it, so that its end can
    // be checked too.
    auto display = std::dynamic_pointer_cast<Q3VX_DefaultLoaderProgress>(state->progress());
    ASSERT_NE(display, nullptr);
    auto clip = display->preloaderMovie();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->parent(), loaderLayer().get());
    EXPECT_DOUBLE_EQ(clip->x(), 320);
    EXPECT_DOUBLE_EQ(clip->y(), 568);
    EXPECT_EQ(clip->totalFrames(), 100);
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(drainUntil([&] { return state->state() == Q3VX_StateTypes::READY; }, true,
                           [&] {
                               // The pass that makes the state READY also releases the display, so
                               // sampling stops there.
                               if (state->progress()) {
                                   shown.push_back(display->percent());
                                   // Frames count from 1, so 0 percent has no frame of its own to
                                   // compare with.
                                   if (display->percent() >= 1) {
                                       EXPECT_EQ(clip->currentFrame(), static_cast<int>(display->percent()));
                                   }
                               }
                           }));
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i - 1], shown[i]);
    EXPECT_EQ(state->completions, 1);
    EXPECT_EQ(state->progress(), nullptr);
    EXPECT_EQ(clip->parent(), nullptr);
    // After the load the display has given up its clip; the local pointer still keeps the clip
    // alive for the parent check.
    EXPECT_EQ(display->preloaderMovie(), nullptr);
    EXPECT_DOUBLE_EQ(loader.getPercentByVector(ids), 100);
}

// Uses the display by itself, with no state or loader behind it, and compares single pixels of the
// rendered stage.
TEST_F(StatePreloadTest, TheDefaultDisplayShowsItsPercentInTheAppsLook) {
    auto display = std::make_shared<Q3VX_DefaultLoaderProgress>();
    display->show();
    display->setPercent(50);
    display->update();
    auto image = platform::BitmapData::create(640, 1136, false, 0xFF000000);
    ASSERT_TRUE(image->draw(*root));
    // Setting the variable saves the picture under that path; the checks run either way.
    if (const char* out = std::getenv("TORNEVIK_RENDER_OUT"))
        image->savePng(out);
    // Compares blue, green and red separately and lets each differ by up to 6; alpha is ignored.
    // For 0xCEDE00 the green value is 222, so 216 to 228 is accepted.
    auto near = [](std::uint32_t got, std::uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 6)
                return false;
        return true;
    };
    // At 50 percent a point in the left half of the bar has the fill colour and one in the right
    // half the track colour.
    EXPECT_TRUE(near(image->getPixel32(160, 588), 0xCEDE00)) << std::hex << image->getPixel32(160, 588);
    EXPECT_TRUE(near(image->getPixel32(480, 588), 0x1E1F24)) << std::hex << image->getPixel32(480, 588);
    EXPECT_TRUE(near(image->getPixel32(320, 655), 0x2A2C33)) << std::hex << image->getPixel32(320, 655);
    // The bar ends at half the track.
    EXPECT_TRUE(near(image->getPixel32(315, 588), 0xCEDE00));
    // The points at 315 and 325 lie on either side of the centre at 320, so the end of the bar is
    // pinned to within ten pixels.
    EXPECT_TRUE(near(image->getPixel32(325, 588), 0x1E1F24));
    display->destroy();
    EXPECT_EQ(loaderLayer()->numChildren(), 0);
}

// Without the flag even a display that was passed in is ignored. A second call with complete items
// reports completion again and, although the flag is set, leaves no display on the layer.
TEST_F(StatePreloadTest, WithoutTheFlagNothingIsShownAndCompleteItemsFinishAtOnce) {
    writeFile("a.txt", "a");
    const auto id = add(std::make_shared<Q3VX_TextLoader>("a.txt"));
    auto unused = std::make_shared<Q3VX_DefaultLoaderProgress>();
    state->loadResources({id}, false, unused);
    EXPECT_EQ(state->progress(), nullptr);
    EXPECT_EQ(loaderLayer()->numChildren(), 0);
    ASSERT_TRUE(drainUntil([&] { return state->state() == Q3VX_StateTypes::READY; }, true));
    EXPECT_EQ(state->completions, 1);
    // Everything is complete already: READY before the call returns.
    state->loadResources({id}, true);
    EXPECT_EQ(state->state(), Q3VX_StateTypes::READY);
    EXPECT_EQ(state->completions, 2);
    EXPECT_EQ(loaderLayer()->numChildren(), 0);
}

// The notice of the failed item doesn't end the load: the state stays LOADING and its display
// stays on the layer until destroy removes it.
TEST_F(StatePreloadTest, AFailedItemKeepsTheStateLoadingUntilItIsDestroyed) {
    const auto missing = add(std::make_shared<Q3VX_TextLoader>("missing.txt"));
    state->loadResources({missing}, true);
    ASSERT_TRUE(drainUntil([&] { return !notices.empty(); }, true));
    EXPECT_EQ(state->state(), Q3VX_StateTypes::LOADING);
    EXPECT_EQ(loaderLayer()->numChildren(), 1);
    state->destroy();
    EXPECT_EQ(loaderLayer()->numChildren(), 0);
    // Destroyed states hear no more notices.
    writeFile("late.txt", "x");
    const auto late = add(std::make_shared<Q3VX_TextLoader>("late.txt"));
    loader.loadResources({late});
    // The fixture's own listener still receives the second notice, which shows that it was sent
    // although the state didn't react.
    ASSERT_TRUE(drainUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(state->completions, 0);
}

}  // namespace
