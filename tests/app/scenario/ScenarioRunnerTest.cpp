/*
 * Plays short scenario texts and checks what their lines do, both where they must pass and where
 * they must fail. The fixture's run() parses a text and plays it on one runner, whose app, store
 * and virtual clock carry over between calls, so a test can boot once and send further lines
 * later. square() places named boxes on the INTERFACE layer, and their listeners write the pointer
 * events they receive into _events for comparison. The tests outside the fixture build their own
 * runners, two of them with settings of their own.
 */
#include "app/scenario/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <filesystem>
#include <fstream>
#include "framework/stage/Q3VX_Stage.h"

#include "app/utils/storage/HistoryTables.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/ext/ScriptedSocialExtension.h"
#include "platform/sensors/Accelerometer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Scheduler.h"

#include <chrono>

namespace {

class ScenarioRunnerTest : public ::testing::Test {
protected:
    // A text that does not parse fails the test here by itself. Where a test expects FAILED, the
    // line therefore parses and is refused only when it is played.
    int run(const std::string& text) {
        ScenarioScript script;
        EXPECT_TRUE(script.parse(text)) << script.error();
        return _runner.run(script);
    }
    // A box named `name` at (x, y) on the INTERFACE layer, 100 x 100 unless given, recording its
    // pointer events.
    std::shared_ptr<platform::DisplayContainer> square(const std::string& name, double x, double y,
                                                       double width = 100, double height = 100) {
        auto box = std::make_shared<platform::DisplayContainer>();
        box->setName(name);
        box->graphics().beginFill(0x336699);
        box->graphics().drawRect(0, 0, width, height);
        box->graphics().endFill();
        box->setPosition(x, y);
        // Callers boot first, so that the layer is there. A later box lies above the earlier ones,
        // which makes the last one added the topmost match for its name.
        Q3VX_Stage::getInstance().addElement(box, Q3VX_StageLayerTypes::INTERFACE, true);
        for (const char* type :
             {platform::EventType::MOUSE_DOWN, platform::EventType::MOUSE_UP, platform::EventType::CLICK}) {
            // The cast relies on the three types above being pointer events. The name is captured
            // by copy because the listener outlives this call, and int() drops any fraction of the
            // position.
            box->addEventListener(type, [this, name](platform::Event& event) {
                auto& pointer = static_cast<platform::PointerEvent&>(event);
                _events.push_back(name + " " + event.type() + " " + std::to_string(int(pointer.stageX)) +
                                  "," + std::to_string(int(pointer.stageY)));
            });
        }
        return box;
    }

    ScenarioRunner _runner{platform::Settings{}};
    std::vector<std::string> _events;
};

TEST_F(ScenarioRunnerTest, TapPressesTheCentreOfTheVisibleMatch) {
    ASSERT_EQ(run("boot\n"), ScenarioRunner::PASSED);
    // The centre of this 100 x 100 box is 150,250. The hidden one added after it lies on top and
    // would give 450,450, so the recorded position tells which of them was pressed.
    square("btnGo", 100, 200);
    auto hidden = square("btnGo", 400, 400);
    hidden->setVisible(false);
    EXPECT_EQ(run("tap btnGo\n"), ScenarioRunner::PASSED);
    EXPECT_EQ(_events, (std::vector<std::string>{"btnGo mouseDown 150,250", "btnGo mouseUp 150,250",
                                                 "btnGo click 150,250"}));
    EXPECT_EQ(run("tap btnNothing\n"), ScenarioRunner::FAILED);
    // The topmost match is hidden: the visible one beneath is the one a user sees (as the closed
    // dialog's GUARDAR lies over a screen's), and a name with only hidden matches is invisible.
    EXPECT_EQ(run("expect visible btnGo true\nexpect visible INTERFACE true\n"), ScenarioRunner::PASSED);
    EXPECT_EQ(run("expect visible btnGo false\n"), ScenarioRunner::FAILED);
    square("btnHidden", 0, 0)->setVisible(false);
    EXPECT_EQ(run("expect visible btnHidden false\n"), ScenarioRunner::PASSED);
    EXPECT_EQ(run("tap btnHidden\n"), ScenarioRunner::FAILED);
}

TEST_F(ScenarioRunnerTest, PointerLinesPressTheMiddleOfWhatShows) {
    ASSERT_EQ(run("boot\n"), ScenarioRunner::PASSED);
    // A list running far below the stage's 1136 units: its own middle lies off the screen.
    square("mcLong", 0, 400, 100, 3000);
    // One inside a panel that shows only its top 300 units.
    auto window = std::make_shared<platform::Shape>();
    window->graphics().beginFill(0);
    window->graphics().drawRect(300, 100, 100, 300);
    window->graphics().endFill();
    auto panel = std::make_shared<platform::DisplayContainer>();
    // The box is 1000 high and starts at 100, so its own middle would be at 600, below the part
    // the mask lets through.
    panel->addChild(square("mcInner", 300, 100, 100, 1000));
    panel->setMask(window);
    Q3VX_Stage::getInstance().addElement(panel, Q3VX_StageLayerTypes::INTERFACE, true);
    EXPECT_EQ(run("press mcLong\nwheel mcInner -1\npress mcInner\n"), ScenarioRunner::PASSED);
    // The middle is taken of the visible part. mcLong shows from 400 down to the stage's end at
    // 1136, which gives 768; mcInner shows from 100 to 400, which gives 250. A press line has no
    // release, and the wheel line adds none of the recorded events.
    EXPECT_EQ(_events, (std::vector<std::string>{"mcLong mouseDown 50,768", "mcInner mouseDown 350,250"}));
    EXPECT_DOUBLE_EQ(_runner.backend().root().mouseX(), 350);
    EXPECT_DOUBLE_EQ(_runner.backend().root().mouseY(), 250);
    // Starts below the stage's 1136 units, so no part of it shows and there is nothing to tap.
    square("mcBelow", 0, 1200);
    EXPECT_EQ(run("tap mcBelow\n"), ScenarioRunner::FAILED);
}

TEST_F(ScenarioRunnerTest, KeyLinesHoldTheModifiersNamedBeforeTheKey) {
    ASSERT_EQ(run("boot\n"), ScenarioRunner::PASSED);
    std::vector<std::string> keys;
    // Declared after the list its listener writes to, so it is destroyed before the list is.
    platform::Subscription listening = platform::DisplayRoot::current()->listen(
        platform::EventType::KEY_DOWN, [&keys](platform::Event& event) {
            auto& key = static_cast<platform::KeyEvent&>(event);
            keys.push_back(std::to_string(key.keyCode) + (key.shiftKey ? " shift" : "") +
                           (key.ctrlKey ? " ctrl" : "") + (key.altKey ? " alt" : "") + " char " +
                           std::to_string(key.charCode));
        });
    EXPECT_EQ(run("key TAB\nkey SHIFT+TAB\nkey CTRL+ALT+KEY_A\nkey SHIFT+CTRL+ENTER\n"),
              ScenarioRunner::PASSED);
    // The modifiers are written in the fixed order shift, ctrl, alt. TAB keeps its character 9
    // with Shift, while the keys pressed with Ctrl carry the character 0.
    EXPECT_EQ(keys, (std::vector<std::string>{"9 char 9", "9 shift char 9", "65 ctrl alt char 0",
                                              "13 shift ctrl char 0"}));
    // These are a modifier with no key after it, a key name that does not exist, and BACK, which
    // takes no modifier.
    for (const char* unknown : {"key SHIFT+\n", "key SHIFT+NOKEY\n", "key CTRL+BACK\n"})
        EXPECT_EQ(run(unknown), ScenarioRunner::FAILED) << unknown;
}

TEST_F(ScenarioRunnerTest, DragMovesOverTimeAndReleasesAtTheEnd) {
    ASSERT_EQ(run("boot\n"), ScenarioRunner::PASSED);
    square("mcList", 0, 0);
    std::int64_t before = _runner.backend().now();
    // The numbers are the distance and the time, not the target: from the box's centre at 50,50
    // the pointer moves by 200 and 10 to 250,60, which is outside the box, in 500 ms.
    ASSERT_EQ(run("drag mcList 200 10 500\n"), ScenarioRunner::PASSED);
    EXPECT_GE(_runner.backend().now() - before, 500);
    // Leaves room for one more tick, since the move advances in whole ticks and 500 is not a
    // multiple of 16.
    EXPECT_LE(_runner.backend().now() - before, 517);
    // Released away from the square, at the end of the move: no release or click on it.
    EXPECT_EQ(_events, std::vector<std::string>{"mcList mouseDown 50,50"});
    EXPECT_DOUBLE_EQ(_runner.backend().root().mouseX(), 250);
    EXPECT_DOUBLE_EQ(_runner.backend().root().mouseY(), 60);
}

TEST_F(ScenarioRunnerTest, StoreLinesSeedBeforeBootAndAreRefusedAfter) {
    // A key that was never stored reads as null. This run has no boot line, yet the store and
    // social lines of later runs are refused, so seeding belongs at the start of the first run.
    EXPECT_EQ(run("store peso 80.5\nexpect store peso 80.5\nexpect store otro null\n"),
              ScenarioRunner::PASSED);
    EXPECT_EQ(_runner.store()->get("peso"), nlohmann::json(80.5));
    EXPECT_EQ(run("expect store peso 81\n"), ScenarioRunner::FAILED);
    EXPECT_EQ(run("store peso 70\n"), ScenarioRunner::FAILED);
    EXPECT_EQ(run("social unavailable\n"), ScenarioRunner::FAILED);
}

// The store in the user's settings is theirs: a scenario runs on a temporary store unless one is
// named on its own command line, which is then emptied first.
TEST(ScenarioRunnerStoreTest, OnlyAStoreFromTheCommandLineIsUsed) {
    // The process id keeps test processes running side by side out of each other's folder.
    auto folder = std::filesystem::path(testing::TempDir()) / ("scenario-store-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string userStore = (folder / "tornevik.db").string();
    {
        auto opened = platform::KeyValueStore::open(userStore, HistoryTables::layouts());
        ASSERT_TRUE(opened.store) << opened.message;
        opened.store->set("pesoActual", 80.5);
    }
    auto bytes = [&] {
        std::ifstream in(userStore, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The reference for the settings pass, where the file must stay the same byte for byte.
    const std::string before = bytes();
    ScenarioScript script;
    // The null expectation holds only if the runner starts without the 80.5 written above: on a
    // temporary store in the first pass, on the emptied file in the second.
    ASSERT_TRUE(script.parse("store pesoIdeal 70\nexpect store pesoActual null\n")) << script.error();
    // The order counts: the command-line pass empties the user's file, so the pass that must leave
    // it untouched goes first.
    for (bool onCommandLine : {false, true}) {
        SCOPED_TRACE(onCommandLine ? "--store" : "settings file");
        platform::Settings settings;
        settings.storePath = userStore;
        settings.storeOnCommandLine = onCommandLine;
        {
            // The runner's life ends with this block, before the file is compared or opened again.
            ScenarioRunner runner(settings);
            ASSERT_EQ(runner.run(script), ScenarioRunner::PASSED);
            EXPECT_EQ(runner.store()->path() == userStore, onCommandLine);
        }
        if (!onCommandLine) {
            EXPECT_EQ(bytes(), before);
        }
    }
    // After the command-line pass the old weight is gone and the scenario's own value is in the
    // file.
    auto opened = platform::KeyValueStore::open(userStore, HistoryTables::layouts());
    ASSERT_TRUE(opened.store) << opened.message;
    EXPECT_FALSE(opened.store->has("pesoActual"));
    EXPECT_EQ(opened.store->get("pesoIdeal"), nlohmann::json(70));
    // Lets go of the store before its folder is deleted.
    opened.store.reset();
    std::filesystem::remove_all(folder);
}

TEST_F(ScenarioRunnerTest, AccelReadingsArriveOneTickApart) {
    std::vector<std::pair<double, std::int64_t>> readings;
    // Registered before the run, because the readings arrive while the line is played. The numbers
    // on the line come through as z.
    platform::Accelerometer::device()->addListener([&](const platform::AccelerometerReading& reading) {
        readings.emplace_back(reading.z, reading.timeMs);
    });
    ASSERT_EQ(run("accel 0.2 -0.1 0.3\n"), ScenarioRunner::PASSED);
    // Three numbers must give three readings; the lines below index them, so a wrong count ends
    // the test here.
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_DOUBLE_EQ(readings[1].first, -0.1);
    EXPECT_EQ(readings[1].second - readings[0].second, 16);
    EXPECT_EQ(readings[2].second - readings[1].second, 16);
}

TEST_F(ScenarioRunnerTest, ExpectStateNamesTheCurrentClass) {
    EXPECT_EQ(run("boot\nexpect state NoSuchState\n"), ScenarioRunner::FAILED);
    EXPECT_EQ(run("expect log \"no message has this text\"\n"), ScenarioRunner::FAILED);
}

TEST_F(ScenarioRunnerTest, ExpectPositionFrameAbsentAndCountLookAtTheDisplayTree) {
    ASSERT_EQ(run("boot\n"), ScenarioRunner::PASSED);
    square("mcItem", 100.25, 200);
    square("mcItem", 300, 200);
    square("mcItem", 500, 200)->setVisible(false);
    square("mcOculto", 700, 200)->setVisible(false);
    auto timeline = std::make_shared<platform::Timeline>();
    // Four empty frames are enough, as only the frame number is looked at.
    timeline->frames.resize(4);
    auto pages = std::make_shared<platform::Clip>(timeline);
    pages->setName("mcPages");
    pages->gotoAndStop(3);
    Q3VX_Stage::getInstance().addElement(pages, Q3VX_StageLayerTypes::INTERFACE, true);

    // No match satisfies "count 0" and "absent", but fails x and frame. Hidden boxes are not
    // counted, so three mcItem make 2. Positions have some tolerance: 300.4 passes for 300, while
    // 199 fails for 200. A plain container such as mcItem has no frame to compare.
    const struct {
        const char* line;
        int result;
    } cases[] = {
        {"expect count mcItem 2", ScenarioRunner::PASSED},
        {"expect count INTERFACE/mcItem 2", ScenarioRunner::PASSED},
        {"expect count mcItem 3", ScenarioRunner::FAILED},
        {"expect count mcNothing 0", ScenarioRunner::PASSED},
        {"expect absent mcNothing", ScenarioRunner::PASSED},
        {"expect absent mcItem", ScenarioRunner::FAILED},
        // The topmost match, the square at x 500, is hidden: the visible one at 300 is meant.
        {"expect x mcItem 300", ScenarioRunner::PASSED},
        {"expect x mcItem 300.4", ScenarioRunner::PASSED},
        {"expect x mcItem 500", ScenarioRunner::FAILED},
        // With no match visible, the topmost hidden one.
        {"expect x mcOculto 700", ScenarioRunner::PASSED},
        {"expect y mcItem 200", ScenarioRunner::PASSED},
        {"expect y mcItem 199", ScenarioRunner::FAILED},
        {"expect x mcNothing 0", ScenarioRunner::FAILED},
        {"expect frame mcPages 3", ScenarioRunner::PASSED},
        {"expect frame mcPages 1", ScenarioRunner::FAILED},
        {"expect frame mcItem 1", ScenarioRunner::FAILED},
        {"expect frame mcNothing 1", ScenarioRunner::FAILED},
    };
    // One run per line, so that a result belongs to that line alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(std::string(c.line) + "\n"), c.result);
    }
}

TEST_F(ScenarioRunnerTest, ExpectPostedComparesTheLastPostOfEachNetwork) {
    ASSERT_EQ(run("boot\n"), ScenarioRunner::PASSED);
    // Nothing has been posted yet, and a posted line fails until something is.
    EXPECT_EQ(run("expect posted facebook \"\"\n"), ScenarioRunner::FAILED);
    platform::FeedDialogParams first;
    first.caption = "primero";
    _runner.social().openFeedDialog(first);
    platform::FeedDialogParams second;
    second.caption = "segundo";
    _runner.social().openFeedDialog(second);
    // The networks are kept apart: this post leaves "segundo" as Facebook's last, and "segundo" is
    // not found under Twitter. For Facebook the caption is compared, for Twitter the text.
    _runner.social().openTwitterComposer("un tuit", nullptr);
    EXPECT_EQ(run("expect posted facebook \"segundo\"\nexpect posted twitter \"un tuit\"\n"),
              ScenarioRunner::PASSED);
    EXPECT_EQ(run("expect posted facebook \"primero\"\n"), ScenarioRunner::FAILED);
    EXPECT_EQ(run("expect posted twitter \"segundo\"\n"), ScenarioRunner::FAILED);
}

TEST(ScenarioRunnerShotsTest, TheTweetedPictureIsWrittenIntoTheShotsFolder) {
    const std::string folder = ::testing::TempDir() + "tornevik-posted-shots";
    // A picture left by an earlier run would otherwise let the test pass.
    std::filesystem::remove_all(folder);
    platform::Settings settings;
    settings.shotsDir = folder;
    ScenarioRunner runner(settings);
    ScenarioScript boot;
    ASSERT_TRUE(boot.parse("boot\n"));
    ASSERT_EQ(runner.run(boot), ScenarioRunner::PASSED);
    auto image = platform::BitmapData::create(4, 3, false, 0xFFFF0000u);
    runner.social().openTwitterComposer("con foto", image);
    // The picture is looked for only after the runner has played another 16 ms, one tick.
    ScenarioScript wait;
    ASSERT_TRUE(wait.parse("wait 16\n"));
    ASSERT_EQ(runner.run(wait), ScenarioRunner::PASSED);
    std::ifstream file(folder + "/" + ScenarioRunner::TWITTER_IMAGE, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    auto written = platform::BitmapData::decode(bytes);
    // The lines below dereference the picture, so a file that cannot be decoded ends the test
    // here.
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), 4);
    // An exact match of the opaque red requires that the file keeps colours without loss.
    EXPECT_EQ(written->getPixel32(1, 1), 0xFFFF0000u);
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// "wait real" moves the virtual clock by exactly its time, and takes at least that much real time.
TEST(ScenarioRunnerWaitRealTest, TheTicksFollowTheRealClock) {
    ScenarioRunner runner{platform::Settings{}};
    ScenarioScript script;
    ASSERT_TRUE(script.parse("boot\n"));
    ASSERT_EQ(runner.run(script), ScenarioRunner::PASSED);
    // Read after the boot run, so that start-up counts in neither measurement. The virtual clock
    // must move by exactly 300 ms. The real time has only a lower bound, since a busy machine may
    // take longer, and steady_clock is not affected by changes to the system time.
    const std::int64_t before = platform::Scheduler::instance().now();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(script.parse("wait real 300\n"));
    ASSERT_EQ(runner.run(script), ScenarioRunner::PASSED);
    EXPECT_EQ(platform::Scheduler::instance().now() - before, 300);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

}  // namespace
