#include "app/states/StateRutina3.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/data/AppData.h"
#include "app/states/RoutineFixture.h"
#include "app/states/StateTipoRutinas.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/render/Renderer.h"

namespace {

struct Variant {
    int tipoRutina;
    int played;
    const char* symbol;
    int duracion;
};

void PrintTo(const Variant& variant, std::ostream* os) {
    *os << "tipoRutina " << variant.tipoRutina;
}

class StateRutina3Test : public routinetest::RoutineFixture, public ::testing::WithParamInterface<Variant> {};

// The variant's strip travels its own width in as many ticks as the variant has seconds, the
// slider reaching the bar's right end; after that the strip stands and the clock goes on. A
// tipoRutina outside 1 to 6 is logged and plays the first variant.
TEST_P(StateRutina3Test, TheStripTravelsItsWidthInTheVariantsDuration) {
    const Variant& variant = GetParam();
    AppData::getInstance().tipoRutina = variant.tipoRutina;
    auto state = open<StateRutina3>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->variante(), variant.played);
    EXPECT_EQ(state->artwork()->symbolName(), variant.symbol);
    EXPECT_EQ(state->duracion(), variant.duracion);
    EXPECT_EQ(uitest::logContains("is not a variant from 1 to 6"), variant.played != variant.tipoRutina);

    auto artwork = state->artwork();
    auto strip = artwork->getChildByName("mcTimeline");
    auto bar = artwork->getChildByName("mcBar");
    auto slide = artwork->getChildByName("mcSlide");
    ASSERT_TRUE(strip && bar && slide);
    const double width = strip->width();
    const double startX = strip->x();
    EXPECT_DOUBLE_EQ(state->step(), width / variant.duracion);
    EXPECT_FALSE(strip->visible());

    for (int second = 1; second <= variant.duracion / 2; ++second)
        state->onTick();
    EXPECT_NEAR(slide->x(), bar->x() + bar->width() / 2, 1e-6);
    for (int second = variant.duracion / 2 + 1; second <= variant.duracion; ++second)
        state->onTick();
    EXPECT_NEAR(state->distancia(), width, 1e-6);
    EXPECT_NEAR(strip->x(), startX - width, 1e-6);
    EXPECT_NEAR(slide->x(), bar->x() + bar->width(), 1e-6);

    state->onTick();
    EXPECT_NEAR(strip->x(), startX - width, 1e-6);
    EXPECT_EQ(state->segundos(), variant.duracion + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, StateRutina3Test,
    ::testing::Values(Variant{1, 1, "A_Rutina3_1", 1200}, Variant{2, 2, "A_Rutina3_2", 1200},
                      Variant{3, 3, "A_Rutina3_3", 1680}, Variant{4, 4, "A_Rutina3_4", 1800},
                      Variant{5, 5, "A_Rutina3_5", 1800}, Variant{6, 6, "A_Rutina3_6", 1860},
                      Variant{0, 1, "A_Rutina3_1", 1200}, Variant{7, 1, "A_Rutina3_1", 1200}),
    [](const auto& info) { return "Tipo" + std::to_string(info.param.tipoRutina); });

class StateRutina3ClockTest : public routinetest::RoutineFixture {};

// "play" swaps the description for the strip and starts the one-second clock; "pause" stops it
// without hiding the strip; the next "play" goes on from the same second. Leaving the screen stops
// the clock for good.
TEST_F(StateRutina3ClockTest, PlayAndPauseDriveTheClock) {
    AppData::getInstance().tipoRutina = 2;
    auto state = open<StateRutina3>();
    ASSERT_TRUE(state);
    auto artwork = state->artwork();
    auto text = artwork->getChildAs<platform::TextField>("tfText");
    ASSERT_TRUE(text);
    _backend.advance(3000);
    EXPECT_EQ(state->segundos(), 0);

    tap(*artwork->getChildByName("btnPlay"));
    EXPECT_FALSE(artwork->getChildByName("mcDescripcion")->visible());
    EXPECT_TRUE(artwork->getChildByName("mcTimeline")->visible());
    _backend.advance(65000);
    EXPECT_EQ(text->text(), "00:01:05");

    tap(*artwork->getChildByName("btnPause"));
    _backend.advance(10000);
    EXPECT_EQ(text->text(), "00:01:05");
    EXPECT_TRUE(artwork->getChildByName("mcTimeline")->visible());
    EXPECT_FALSE(artwork->getChildByName("mcDescripcion")->visible());

    tap(*artwork->getChildByName("btnPlay"));
    tap(*artwork->getChildByName("btnPlay"));  // a second "play" starts no second clock
    _backend.advance(1000);
    EXPECT_EQ(text->text(), "00:01:06");

    _loop->changeState(Q3VX_StateClass::of<Q3VX_AbstractState>());
    _backend.advance(5000);
    EXPECT_EQ(state->segundos(), 66);
    EXPECT_FALSE(state->timerRunning());
}

// How many pixels of a frame differ from a full redraw of the same tree by more than `tolerance`.
int differingPixels(const platform::BitmapData& frame, platform::DisplayRoot& root, double scale,
                    int tolerance) {
    platform::Renderer fresh(640, 1136, scale);
    fresh.renderAll(root);
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint32_t a = frame.getPixel32(x, y), b = fresh.frame().getPixel32(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

// Each second of a playing routine redraws only what changed, its strip moved in the frame where
// the move is a whole number of pixels, and the frame is the one a full redraw would give: at the
// design scale, at twice it and at a scale where a second is a fraction of a pixel.
TEST_F(StateRutina3ClockTest, EverySecondLooksAsIfTheWholeScreenWereDrawnAgain) {
    AppData::getInstance().tipoRutina = 6;
    auto state = open<StateRutina3>();
    ASSERT_TRUE(state);
    _backend.advance(2500);
    tap(*state->artwork()->getChildByName("btnPlay"));
    for (double scale : {1.0, 2.0, 0.7}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        platform::Renderer own(640, 1136, scale);
        own.render(_backend.root());
        for (int second = 0; second < 4; ++second) {
            _backend.advance(StateRutina3::TICK_MS);
            platform::Rect drawn = own.render(_backend.root());
            EXPECT_LT(drawn.width * drawn.height, 0.5 * own.pixelWidth() * own.pixelHeight());
            EXPECT_EQ(differingPixels(own.frame(), _backend.root(), scale, 0), 0) << "second " << second;
        }
    }
}

// The slide from the selection into the player, frame by frame, matches full redraws: a polygon's
// antialiased edge that a damaged area's boundary cuts is rasterised a few levels apart, nothing more.
TEST_F(StateRutina3ClockTest, TheSlideIntoThePlayerLooksAsIfEachFrameWereDrawnWhole) {
    AppData::getInstance().tipoRutina = 6;
    open<StateTipoRutinas>();
    _backend.advance(2500);
    platform::Renderer own(640, 1136, 1.0);
    own.render(_backend.root());
    open<StateRutina3>();
    own.render(_backend.root());
    for (int frame = 0; frame < 40; ++frame) {
        _backend.advance(frame < 20 ? 16 : 80);
        own.render(_backend.root());
        if (frame % 4 == 0)
            EXPECT_EQ(differingPixels(own.frame(), _backend.root(), 1.0, 8), 0) << "frame " << frame;
    }
}

// An artwork for the first variant with a clock field and nothing else.
constexpr const char* BARE_VARIANT = R"({"symbols": {"A_Rutina3_1": {"type": "clip", "children": [
    {"name": "tfText", "inline": {"type": "text", "text": "00:00:00"}}]}}})";

// A variant's artwork that lacks its named parts logs each missing name; the clock still runs.
TEST_F(StateRutina3ClockTest, AnArtworkWithoutItsPartsLogsTheirNamesAndStillRuns) {
    auto& library = platform::ArtworkLibrary::app();
    auto app = library.packageOf("A_Rutina3_1");
    ASSERT_TRUE(app);
    library.remove(app.get());
    auto bare = platform::ArtworkPackage::parse(std::string(BARE_VARIANT));
    ASSERT_TRUE(bare);
    ASSERT_TRUE(library.add(bare));
    AppData::getInstance().tipoRutina = 1;
    auto state = open<StateRutina3>();
    library.remove(bare.get());
    library.add(app);
    ASSERT_TRUE(state);
    for (const char* name : {"mcDescripcion", "mcTimeline", "mcBar", "mcSlide", "btnPlay", "btnPause"})
        EXPECT_TRUE(uitest::logContains(std::string("The artwork has no ") + name)) << name;
    EXPECT_EQ(state->step(), 0);
    for (int second = 0; second < 3; ++second)
        state->onTick();
    EXPECT_EQ(state->artwork()->getChildAs<platform::TextField>("tfText")->text(), "00:00:03");
}

}  // namespace
