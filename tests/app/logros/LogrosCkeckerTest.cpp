/*
 * Checks how stored training data turns into unlocked achievement flags and alerts on the screen.
 * A fixture test seeds a temporary store, lets LocalStorage load it, calls checkLogros(), and
 * compares the flags in the storage with the alerts in the checker's container. The backend's
 * virtual clock drives the fade and the removal that falls due five seconds after a check. Storage
 * and checker are singletons, so seed() renews the first and TearDown() drops the second. The last
 * test plays a whole scenario instead and examines the rendered pixels.
 */
#include "app/logros/LogrosCkecker.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/logros/LogrosReglas.h"
#include "app/states/ScreenScript.h"
#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/TempStore.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/core/Q3VX_AbstractMain.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

using nlohmann::json;

namespace {

// A bare main with the framework's plain game loop and a 640 x 1136 stage. It gives the checker
// its layers without the app's own start-up, which would run a check and schedule a removal of its
// own.
class TestMain : public Q3VX_AbstractMain {
public:
    TestMain() : Q3VX_AbstractMain(Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60), 640, 1136) {}
};

// A point inside the alert's panel, clear of its texts and medal.
constexpr int PANEL_X = 590;
constexpr int PANEL_Y = 220;
// Has no alpha byte, because rgbAt() masks the alpha off before the comparison.
constexpr std::uint32_t PANEL_RGB = 0x2A2C33;

class LogrosCkeckerTest : public ::testing::Test {
protected:
    void SetUp() override { _backend.root().addChild(std::make_shared<TestMain>()); }
    // Without this the next test would get a checker whose container belongs to the stage of an
    // earlier backend.
    void TearDown() override { LogrosCkecker::resetInstance(); }

    // Puts values into the store as an earlier run would have left them, then loads it afresh.
    LocalStorage& seed(const std::vector<std::pair<std::string, json>>& values) {
        // The order matters: the old instance goes before its files are deleted, and getInstance()
        // builds the new one only after the seeded values are written. References returned by an
        // earlier seed() are stale from here on.
        LocalStorage::resetInstance();
        std::filesystem::remove_all(_temp.dir());
        {
            // The block ends the raw store's life before LocalStorage opens the same files.
            auto raw = _temp.openRaw();
            for (const auto& [key, value] : values) {
                raw.store->set(key, value);
            }
            raw.store->flush();
        }
        return LocalStorage::getInstance();
    }

    // A history of one series, so its repetitions are the whole total: series(999) and then
    // setSerie(1, ...) make 1000.
    static json series(int repeticiones) {
        return json::array(
            {{{"repeticiones", repeticiones}, {"tiempo", 60}, {"fecha", "2026-01-01"}, {"msFecha", 0}}});
    }

    // A missing field gives a telltale text instead of a crash, so it shows up in the compared
    // titles. The clip itself must not be null.
    static std::string titleOf(const std::shared_ptr<platform::Clip>& alerta) {
        auto field = alerta->getChildAs<platform::TextField>("tfTitulo");
        return field ? field->text() : "(no tfTitulo)";
    }

    // Reads the display container rather than alertas(), because the checker can hold more alerts
    // than it shows. The children are expected to be clips.
    std::vector<std::string> shownTitles() const {
        std::vector<std::string> titles;
        const auto& container = LogrosCkecker::getInstance().container();
        for (int i = 0; i < container->numChildren(); ++i) {
            titles.push_back(titleOf(std::dynamic_pointer_cast<platform::Clip>(container->getChildAt(i))));
        }
        return titles;
    }

    std::uint32_t rgbAt(int x, int y) { return _backend.renderFrame().getPixel32(x, y) & 0xFFFFFF; }

    TempStore _temp;
    platform::HeadlessBackend _backend;
};

TEST_F(LogrosCkeckerTest, EachRuleUnlocksExactlyAtItsThreshold) {
    // n counts from one, as LogrosReglas::titulo() does, while the flags count from zero, hence n
    // - 1 below. justBelow is one step short of the threshold, and crossIt takes that step through
    // the storage's own methods.
    struct Case {
        int n;
        std::vector<std::pair<std::string, json>> justBelow;
        std::function<void(LocalStorage&)> crossIt;
    };
    // Reaching the threshold exactly is enough: 999 + 1 repetitions unlock number 1, and a weight
    // going from 70.5 to 70 meets the goal of 70.
    const std::vector<Case> cases = {
        {1, {{"controlSeries", series(999)}}, [](LocalStorage& s) { s.setSerie(1, 5, "2026-01-02"); }},
        {2, {{"controlSeries", series(9999)}}, [](LocalStorage& s) { s.setSerie(1, 5, "2026-01-02"); }},
        {3, {{"controlSeries", series(49999)}}, [](LocalStorage& s) { s.setSerie(1, 5, "2026-01-02"); }},
        {4, {{"registroDias", 49}}, [](LocalStorage& s) { s.saveDia(); }},
        {5, {{"registroDias", 149}}, [](LocalStorage& s) { s.saveDia(); }},
        {6, {{"registroDias", 299}}, [](LocalStorage& s) { s.saveDia(); }},
        {7, {{"cantRutinas", 49}}, [](LocalStorage& s) { s.saveStartRutina(); }},
        {8, {{"cantRutinas", 99}}, [](LocalStorage& s) { s.saveStartRutina(); }},
        {9, {{"cantRutinas", 999}}, [](LocalStorage& s) { s.saveStartRutina(); }},
        {10,
         {{"pesoIdeal", 70}, {"subirOBajar", "b"}, {"pesoActual", 70.5}},
         [](LocalStorage& s) { s.setPesoActual(70); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("achievement " + std::to_string(c.n));
        LocalStorage& storage = seed(c.justBelow);
        LogrosCkecker& checker = LogrosCkecker::getInstance();
        // May unlock lower achievements: with n = 2 the stored 9999 repetitions already pass the
        // 1000 of number 1. The second check removes that alert, so only the title of n is left to
        // compare.
        checker.checkLogros();
        EXPECT_FALSE(storage.getLogros()[c.n - 1]);

        c.crossIt(storage);
        checker.checkLogros();
        EXPECT_TRUE(storage.getLogros()[c.n - 1]);
        EXPECT_EQ(shownTitles(), std::vector<std::string>{LogrosReglas::titulo(c.n)});
        EXPECT_TRUE(_temp.restart().getLogros()[c.n - 1]) << "the flag is stored";
    }
}

TEST_F(LogrosCkeckerTest, SeveralUnlocksStoreEveryFlagButShowOneAlertThatFadesInAndGoesAfterFiveSeconds) {
    LocalStorage& storage = seed({{"controlSeries", series(900)}});
    std::uint32_t before = rgbAt(PANEL_X, PANEL_Y);
    ASSERT_NE(before, PANEL_RGB);

    // 900 + 9600 make 10500 repetitions, which passes 1000 and 10000 but not 50000, so exactly two
    // achievements unlock at once.
    storage.setSerie(9600, 600, "2026-01-02");
    LogrosCkecker& checker = LogrosCkecker::getInstance();
    checker.checkLogros();

    // Both alerts are held by the checker, but only the first is put in the container.
    ASSERT_EQ(checker.alertas().size(), 2u);
    EXPECT_EQ(titleOf(checker.alertas()[1]), "10.000 REPETICIONES");
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"1000 REPETICIONES"});
    auto shown = checker.alertas()[0];
    EXPECT_EQ(shown->x(), 0);
    EXPECT_EQ(shown->y(), 0);

    _backend.advance(250);
    EXPECT_EQ(shown->alpha(), 0) << "the fade waits out its delay";
    _backend.advance(1000);
    EXPECT_DOUBLE_EQ(shown->alpha(), 1);
    EXPECT_EQ(rgbAt(PANEL_X, PANEL_Y), PANEL_RGB);

    // 250 + 1000 ms have passed since the check, so this wait of 3749 ms ends at 4999 ms, the last
    // moment the alert is still up. One more millisecond reaches the 5000 of the removal.
    _backend.advance(5000 - 1250 - 1);
    EXPECT_EQ(shownTitles().size(), 1u);
    _backend.advance(1);
    EXPECT_TRUE(shownTitles().empty());
    EXPECT_TRUE(checker.alertas().empty());
    EXPECT_EQ(rgbAt(PANEL_X, PANEL_Y), before);

    std::vector<bool> expected(10, false);
    expected[0] = expected[1] = true;
    EXPECT_EQ(_temp.restart().getLogros(), expected);
}

// The removal scheduled by a check that showed nothing still falls due and takes away the alert
// of a later check.
TEST_F(LogrosCkeckerTest, AnEarlierScheduledRemovalTakesALaterAlertAway) {
    LocalStorage& storage = seed({});
    LogrosCkecker& checker = LogrosCkecker::getInstance();
    checker.checkLogros();
    EXPECT_TRUE(shownTitles().empty());
    EXPECT_EQ(storage.getLogros(), std::vector<bool>(10, false));

    // The first check, at 0 ms, set a removal for 5000 ms. The second runs at 3000 ms, so 1999 ms
    // later the clock stands at 4999 and the alert is still there; the next millisecond takes it
    // away, although its own removal is due at 8000.
    _backend.advance(3000);
    storage.setSerie(1000, 60, "2026-01-02");
    checker.checkLogros();
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"1000 REPETICIONES"});
    _backend.advance(1999);
    EXPECT_EQ(shownTitles().size(), 1u);
    _backend.advance(1);
    EXPECT_TRUE(shownTitles().empty()) << "removed 2 s after the second check";
}

TEST_F(LogrosCkeckerTest, UnlockedFlagsStayAndAreNotEvaluatedAgain) {
    LocalStorage& storage = seed({{"pesoIdeal", 70}, {"subirOBajar", "b"}, {"pesoActual", 69}});
    LogrosCkecker& checker = LogrosCkecker::getInstance();
    checker.checkLogros();
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"PESO IDEAL"});

    storage.setPesoActual(75);  // moves away from the goal
    checker.checkLogros();
    EXPECT_TRUE(shownTitles().empty()) << "a new check removes the earlier alert at once";
    EXPECT_TRUE(storage.getLogros()[9]);
    EXPECT_TRUE(_temp.restart().getLogros()[9]);

    // All ten flags are set while the store holds no data that would earn them. They must survive
    // the check, and no alert may come of them.
    LocalStorage& all = seed({{"logros", json(std::vector<bool>(10, true))}});
    checker.checkLogros();
    EXPECT_TRUE(checker.alertas().empty());
    EXPECT_EQ(all.getLogros(), std::vector<bool>(10, true));
}

TEST_F(LogrosCkeckerTest, AlertsSitOnTheInterfaceLayerAndTakeNoPointerInput) {
    seed({{"cantRutinas", 50}});
    LogrosCkecker& checker = LogrosCkecker::getInstance();
    auto layer = Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::INTERFACE);
    ASSERT_TRUE(layer);
    EXPECT_EQ(checker.container()->parent(), layer.get());
    // Both switches are needed: the first covers the container itself, the second the alerts
    // inside it.
    EXPECT_FALSE(checker.container()->mouseEnabled());
    EXPECT_FALSE(checker.container()->mouseChildren());

    checker.checkLogros();
    ASSERT_EQ(shownTitles(), std::vector<std::string>{"50 REPETICIONES DE RUTINAS"});
    checker.forceDestroy();
    EXPECT_TRUE(shownTitles().empty()) << "gone at once, without a fade";
    EXPECT_TRUE(checker.alertas().empty());
}

// Shown over the main menu after a series, the alert covers the menu's title whole: between the
// header's line and the alert's panel only the dark background shows, no cut-off tops of letters.
TEST(LogrosCkeckerAlertTest, TheAlertCoversTheTitleOfTheMenuBehindIt) {
    // The runner brings its own backend and app, so this test does without the fixture.
    ScenarioRunner runner{platform::Settings{}};
    // The 990 stored repetitions and the 10 entered make 1000. The last wait of 2500 ms is long
    // enough for the fade to end and short enough to come before the alert's removal.
    ASSERT_EQ(screentest::run(runner,
                              "today 2026-03-14\n"
                              "store controlSeries [{\"repeticiones\": 990, \"tiempo\": 60, "
                              "\"fecha\": \"2026-03-10\", \"msFecha\": 0}]\n" +
                                  screentest::toMenuWithoutExtension() +
                                  // The removal scheduled by the check at start is past.
                                  "wait 4000\ntap btnEntrenar\nwait 600\ntap btnManual\nwait 600\n" +
                                  screentest::throughDialog("tfRepeticiones", "10") +
                                  "tap BACKGROUND/btnGuardar\nwait 2500\n"
                                  "expect state StateMenu\n"
                                  "expect text INTERFACE/tfTitulo \"1000 REPETICIONES\"\n"),
              ScenarioRunner::PASSED);
    auto panel = LogrosCkecker::getInstance().alertas().front()->getChildByName("mcFondo");
    ASSERT_TRUE(panel);
    // Bounds are taken relative to the root, so they can be compared with rows of the rendered
    // frame.
    const int panelTop = static_cast<int>(panel->getBounds(&runner.backend().root()).y);
    const auto& image = runner.backend().renderFrame();
    constexpr int BELOW_HEADER = 98;
    // Without this an empty range of rows would let the loop pass with nothing examined.
    ASSERT_LT(BELOW_HEADER, panelTop);
    for (int y = BELOW_HEADER; y < panelTop; ++y)
        for (int x = 0; x < 640; x += 2) {
            const std::uint32_t rgb = image.getPixel32(x, y) & 0xFFFFFF;
            // The strongest of the three channels decides, so a coloured letter counts as bright
            // just as a white one does. The panel's own 0x2A2C33 would give 0x33, well below the
            // limit of 0x80.
            const int brightest = std::max({rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF});
            ASSERT_LT(brightest, 0x80) << "a bright pixel at (" << x << ", " << y << ")";
        }
}

}  // namespace
