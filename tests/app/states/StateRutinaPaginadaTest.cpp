/*
 * Runs the paged routine screens with simulated taps, accelerometer readings and time, and checks
 * their page buttons, repetition counter, clock and count of started routines. Each test opens a
 * state through the fixture, acts on the named children of its artwork or on the accelerometer,
 * and reads the result from the state and its text fields. Two small states defined here run the
 * same base class on an artwork with a single page and on one without the named parts. The tests
 * move time with the backend's advance, which lets them expect exact seconds.
 */
#include "app/states/StateRutinaPaginada.h"

#include <gtest/gtest.h>

#include "app/states/RoutineFixture.h"
#include "app/states/StateRutina1.h"
#include "app/states/StateRutina1A.h"
#include "app/states/StateRutina2.h"
#include "app/states/StateRutina2A.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/artwork/ArtworkLibrary.h"

namespace {

class StateRutinaPaginadaTest : public routinetest::RoutineFixture {
protected:
    // Looks the child up again at each call, so it follows the page now shown, and counts a button
    // as shown only if its parents are visible too. A name with no child reads as not visible.
    bool visible(const std::shared_ptr<StateRutinaPaginada>& state, const char* name) {
        auto child = state->artwork()->getChildByName(name);
        return child && child->isVisibleInTree();
    }
};

// One page, with the three parts every paged routine has.
constexpr const char* ONE_PAGE = R"({"symbols": {"A_TestUnaPagina": {"type": "clip", "children": [
    {"name": "btnNext", "inline": {"type": "clip", "children": [{"inline": {"type": "shape",
        "graphics": [["beginFill", "#CEDE00"], ["drawRect", 0, 0, 100, 100]]}}]}},
    {"name": "btnPrev", "x": 200, "inline": {"type": "clip", "children": [{"inline": {"type": "shape",
        "graphics": [["beginFill", "#CEDE00"], ["drawRect", 0, 0, 100, 100]]}}]}},
    {"name": "mcContador", "y": 300, "inline": {"type": "clip", "children": [
        {"name": "tfRepeticiones", "inline": {"type": "text", "text": "0"}},
        {"name": "tfTiempo", "y": 40, "inline": {"type": "text", "text": "00:00:00"}}]}}]}}})";

class StateUnaPagina : public StateRutinaPaginada {
public:
    explicit StateUnaPagina(std::shared_ptr<Q3VX_AbstractStateParameters> params)
        : StateRutinaPaginada(std::move(params), "A_TestUnaPagina") {}
};

// An artwork without any of the named parts.
class StateSinPartes : public StateRutinaPaginada {
public:
    explicit StateSinPartes(std::shared_ptr<Q3VX_AbstractStateParameters> params)
        : StateRutinaPaginada(std::move(params), "A_PesoMensual") {}
};

// Every page shows the buttons that lead somewhere: "next" alone on the first, both in between,
// "prev" alone on the last; "prev" from the last page goes back one.
TEST_F(StateRutinaPaginadaTest, ShowsTheButtonsThatLeadSomewhereOnEveryPage) {
    auto state = open<StateRutina2A>();
    ASSERT_TRUE(state);
    auto artwork = state->artwork();
    const int pages = artwork->totalFrames();
    // With fewer than three pages there would be no page between the first and the last, and the
    // case with both buttons would go unchecked.
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(artwork->currentFrame(), page);
        EXPECT_EQ(visible(state, "btnNext"), page < pages);
        EXPECT_EQ(visible(state, "btnPrev"), page > 1);
        // The last page gets no tap, so the loop ends on it and the step back below starts from
        // there.
        if (page < pages)
            tap(*artwork->getChildByName("btnNext"));
    }
    tap(*artwork->getChildByName("btnPrev"));
    EXPECT_EQ(artwork->currentFrame(), pages - 1);
    EXPECT_TRUE(visible(state, "btnNext"));
    EXPECT_TRUE(visible(state, "btnPrev"));
}

// The only page is both first and last, and the buttons follow the rule for the first: "next"
// shows, "prev" does not, and a tap leaves the frame at 1.
TEST_F(StateRutinaPaginadaTest, ASinglePageShowsNextWhichChangesNothing) {
    auto package = platform::ArtworkPackage::parse(std::string(ONE_PAGE));
    ASSERT_TRUE(package);
    ASSERT_TRUE(platform::ArtworkLibrary::app().add(package));
    auto state = open<StateUnaPagina>();
    // The state already has its own instance of the artwork, so the package can go. Removing it
    // before the assertion keeps the test symbol out of the shared library even if the state did
    // not open.
    platform::ArtworkLibrary::app().remove(package.get());
    ASSERT_TRUE(state);
    EXPECT_TRUE(visible(state, "btnNext"));
    EXPECT_FALSE(visible(state, "btnPrev"));
    tap(*state->artwork()->getChildByName("btnNext"));
    EXPECT_EQ(state->artwork()->currentFrame(), 1);
    EXPECT_TRUE(visible(state, "btnNext"));
    EXPECT_FALSE(visible(state, "btnPrev"));
}

// The clock starts with the first reading, repetition or not; the counter appears with the first
// repetition (which counts) and extra rises before the fall count nothing.
TEST_F(StateRutinaPaginadaTest, CountsEveryRepetitionAndTimesFromTheFirstReading) {
    auto state = open<StateRutina1>();
    ASSERT_TRUE(state);
    auto contador = state->artwork()->getChildAs<platform::DisplayContainer>("mcContador");
    ASSERT_TRUE(contador);
    auto reps = contador->getChildAs<platform::TextField>("tfRepeticiones");
    auto tiempo = contador->getChildAs<platform::TextField>("tfTiempo");
    ASSERT_TRUE(reps && tiempo);
    EXPECT_FALSE(contador->visible());
    _backend.advance(5000);
    EXPECT_FALSE(state->timerRunning());

    // A reading of 0.05 starts the clock but is too small for a repetition, so the counter stays
    // hidden for the next three seconds.
    _accelerometer->pushZ(0.05);
    EXPECT_TRUE(state->timerRunning());
    _backend.advance(3000);
    EXPECT_EQ(tiempo->text(), "00:00:03");
    EXPECT_FALSE(contador->visible());

    // Three rises to 0.2, 0.3 and 0.5 and then the fall to -0.1 make one repetition, not three.
    for (double z : {0.2, 0.3, 0.5, 0.0, -0.1})
        _accelerometer->pushZ(z);
    EXPECT_TRUE(contador->visible());
    EXPECT_EQ(reps->text(), "1");
    // The fall to -0.1 made the counter ready again, so a swing as small as 0.11 to -0.01 takes it
    // from 1 to 2.
    for (double z : {0.11, -0.01})
        _accelerometer->pushZ(z);
    EXPECT_EQ(reps->text(), "2");
    EXPECT_EQ(state->repeticiones(), 2);

    // Once the screen is left, neither readings nor the clock change anything.
    _loop->changeState(Q3VX_StateClass::of<Q3VX_AbstractState>());
    // A change of state is only pending at first; these 20 ms let the loop carry it out before the
    // next readings arrive.
    _backend.advance(20);
    for (double z : {0.2, -0.1})
        _accelerometer->pushZ(z);
    _backend.advance(5000);
    EXPECT_EQ(state->repeticiones(), 2);
    // The 3 comes from the 3000 ms advanced after the first reading; the 5000 ms after leaving add
    // nothing.
    EXPECT_EQ(state->seconds(), 3);
}

TEST_F(StateRutinaPaginadaTest, AnArtworkWithoutItsPartsLogsTheirNamesAndStillRuns) {
    auto state = open<StateSinPartes>();
    ASSERT_TRUE(state);
    for (const char* name : {"btnNext", "btnPrev", "mcContador"})
        EXPECT_TRUE(uitest::logContains(std::string("The artwork has no ") + name)) << name;
    // With no counter to show, the readings still count: 0.2 makes the one repetition and the
    // clock runs from the first reading, so 2000 ms give 2 seconds.
    for (double z : {0.2, -0.1})
        _accelerometer->pushZ(z);
    _backend.advance(2000);
    EXPECT_EQ(state->repeticiones(), 1);
    EXPECT_EQ(state->seconds(), 2);
    EXPECT_EQ(LocalStorage::getInstance().cantRutinas(), 1);
}

// The four players differ only by their artwork; each counts a started routine when built.
TEST_F(StateRutinaPaginadaTest, EachPlayerShowsItsOwnRoutineAndCountsItsStart) {
    auto first = open<StateRutina1>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->artwork()->symbolName(), "A_Rutina1");
    auto second = open<StateRutina1A>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->artwork()->symbolName(), "A_Rutina1A");
    auto third = open<StateRutina2>();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->artwork()->symbolName(), "A_Rutina2");
    auto fourth = open<StateRutina2A>();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->artwork()->symbolName(), "A_Rutina2A");
    // Each of the four states opened above adds one. The store must hold the same 4, so the count
    // has to be written out and not just kept in memory.
    EXPECT_EQ(LocalStorage::getInstance().cantRutinas(), 4);
    EXPECT_EQ(*_store->get("cantRutinas"), nlohmann::json(4));
}

}  // namespace
