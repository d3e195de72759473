/*
 * Drives the log, type and watch panes through the console's artwork: messages, types and watched
 * objects go in through the console, presses go to the clips, and the results are read from text
 * fields, visibility, thumb positions and the panes' accessors. Message numbers keep running
 * across tests, so the log tests clear the list, read msgCount() and work out the numbers they
 * expect from it. The last two tests build controllers and panes directly, from artwork with parts
 * removed or from null, to check what happens when something is absent.
 */
#include "framework/display/ui/components/Q3VX_GenericCheckBoxWithText.h"
#include "framework/system/debug/console/ConsoleFixture.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleMessageWindow.h"
#include "framework/system/debug/console/components/Q3VX_WatchObjectWindow.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/debug/DebugCapture.h"

using namespace frameworktest;

namespace {

class ConsolePanesTest : public ConsoleFixture {
protected:
    std::shared_ptr<platform::Clip> logClip(const std::string& name) {
        return consolePart("mcWindowElements/mcLogTab/" + name);
    }
    // The thumb travels from 51.6 at the top to 51.6 + 161.1 = 212.7 at the bottom.
    double thumbY() { return logClip("mcLogBarButton")->y(); }
    // Slots count from 0 by position in the pane, so a slot matches the type of the same index
    // only while the pane is not scrolled.
    std::shared_ptr<platform::Clip> slot(int r) {
        return consolePart("mcWindowElements/mcTypes/mcType_" + std::to_string(r));
    }
};

// A watched object with properties x and y.
class Point2 : public IWatchable {
public:
    // An unknown name gives nullopt, which the watch window shows as "(no such property)".
    std::optional<std::string> watchProperty(const std::string& name) const override {
        if (name == "x")
            return std::to_string(x);
        if (name == "y")
            return std::to_string(y);
        return std::nullopt;
    }
    int x = 0, y = 0;
};

TEST_F(ConsolePanesTest, ThreeMessagesFillThreeRowsWithTheThumbAtTheTop) {
    console.clearLog();
    // msgCount() is the number the next message will get, so row 0 must start with it.
    const std::int32_t first = console.msgCount();
    console.addLog("A::one", "first");
    console.addLog("B::two", "second", Q3VX_ConsoleMessageTypes::ERROR);
    console.addLog("C::three", "third", Q3VX_ConsoleMessageTypes::WARNING);
    EXPECT_EQ(rowText(0), std::to_string(first) + ". A::one :: first");
    EXPECT_EQ(rowText(2), std::to_string(first + 2) + ". C::three :: third");
    // The log pane has six rows; those beyond the last message must be hidden, not just blank.
    for (int r = 3; r < 6; ++r)
        EXPECT_FALSE(logClip("mcTextMsg_" + std::to_string(r))->visible());
    // Three messages fit into six rows, so there is nothing to scroll and the thumb rests at its
    // top position.
    EXPECT_DOUBLE_EQ(thumbY(), 51.6);
    auto colour = [&](int r) {
        return logClip("mcTextMsg_" + std::to_string(r))
            ->getChildAs<platform::TextField>("tfText")
            ->textColor();
    };
    EXPECT_EQ(colour(0), Q3VX_ConsoleMessageTypes::LOG_COLOR);
    EXPECT_EQ(colour(1), Q3VX_ConsoleMessageTypes::ERROR_COLOR);
    EXPECT_EQ(colour(2), Q3VX_ConsoleMessageTypes::WARNING_COLOR);
}

TEST_F(ConsolePanesTest, ScrollingAndFilteringPastTheThousandBound) {
    console.clearLog();
    const std::int32_t first = console.msgCount();
    // Even numbers are logs and odd ones warnings, so whichever thousand messages are kept, half
    // are of each type.
    for (int i = 0; i < 1010; ++i)
        console.addLog("Test::fill", "m" + std::to_string(i),
                       i % 2 ? Q3VX_ConsoleMessageTypes::WARNING : Q3VX_ConsoleMessageTypes::LOG);
    ASSERT_EQ(logPane().msg()->size(), 1000u);
    // The pane follows the newest message: 1000 kept messages less 6 rows gives 994 as the largest
    // index.
    EXPECT_EQ(logPane().index(), 994);
    // The last row shows entry 994 + 5 = 999 of a list that now starts at m10, which is m1009.
    EXPECT_EQ(rowText(5), std::to_string(first + 1009) + ". Test::fill :: m1009");
    EXPECT_DOUBLE_EQ(thumbY(), 51.6 + 161.1);

    press(logClip("mcLogBarButtonUp"));
    EXPECT_EQ(logPane().index(), 993);
    EXPECT_EQ(rowText(5), std::to_string(first + 1008) + ". Test::fill :: m1008");
    // The thumb's place is index / largest index × travel + top, here about 212.54.
    EXPECT_NEAR(thumbY(), 993.0 / 994 * 161.1 + 51.6, 1e-9);
    // Only one step is left below index 993, so the second and third presses must change nothing.
    for (int i = 0; i < 3; ++i)
        press(logClip("mcLogBarButtonDown"));
    EXPECT_EQ(logPane().index(), 994);  // clamped at the end

    // Dragging the thumb to the top shows the oldest kept message (the first ten were dropped).
    auto thumb = logClip("mcLogBarButton");
    // The press has to come first, as it starts the drag. The test then places the thumb itself,
    // and the move event makes the pane work out the index from the thumb's y.
    press(thumb);
    thumb->setY(51.6);
    send(thumb, platform::EventType::MOUSE_MOVE);
    EXPECT_EQ(logPane().index(), 0);
    EXPECT_EQ(rowText(0), std::to_string(first + 10) + ". Test::fill :: m10");
    // Halfway: (1000 - 6) × 0.5 = 497.
    thumb->setY(51.6 + 161.1 / 2);
    send(thumb, platform::EventType::MOUSE_MOVE);
    EXPECT_EQ(logPane().index(), 497);
    // Ends the drag, so that the steps below start with the thumb released.
    send(thumb, platform::EventType::MOUSE_UP);

    // Unticking "Warning" (slot 5) drops every warning at once.
    press(slot(5));
    EXPECT_FALSE(Q3VX_Console::messagesTypes()[5]->value());
    // The kept messages m10 to m1009 hold 500 even and 500 odd numbers, so 500 logs remain.
    ASSERT_EQ(logPane().msg()->size(), 500u);
    for (const auto& message : *logPane().msg())
        EXPECT_EQ(message.typeMessage(), "Log");
    // Filtering does not renumber: the last log is m1008 and keeps its own number, since m1009 was
    // a warning.
    EXPECT_EQ(rowText(5), std::to_string(first + 1008) + ". Test::fill :: m1008");

    // Ticked again while the log is paused: warnings come back only when it runs again.
    press(consolePart("mcWindowElements/mcButtonLogPause"));
    // The message is still stored and takes number first + 1010, but the paused pane does not take
    // it in.
    console.addLog("Test::fill", "new while paused");
    press(slot(5));
    // The check box changes at once; what waits for the log to run again is the pane's list.
    EXPECT_TRUE(Q3VX_Console::messagesTypes()[5]->value());
    EXPECT_EQ(logPane().msg()->size(), 500u);
    press(consolePart("mcWindowElements/mcButtonLogPlay"));
    console.addLog("Test::fill", "running");
    // The two new messages pushed m10 and m11 out of the store, so with every type ticked the pane
    // is back at 1000.
    EXPECT_EQ(logPane().msg()->size(), 1000u);
    EXPECT_EQ(rowText(5), std::to_string(first + 1011) + ". Test::fill :: running");
}

TEST_F(ConsolePanesTest, AnUnregisteredTypeNeverShows) {
    console.clearLog();
    console.addLog("Test::odd", "unseen", "Sensor");
    // The filter ran and let nothing through: the list exists but is empty.
    EXPECT_TRUE(logPane().msg()->empty());
    EXPECT_EQ(rowText(0), "");
    console.addMessageType("Sensor", 0x00AA00);
    console.addLog("Test::odd", "seen", "Sensor");
    // The first message was stored although its type was unknown, so registering the type brings
    // it back beside the second one.
    ASSERT_EQ(logPane().msg()->size(), 2u);
    // The six built-in types take slots 0 to 5, so the seventh type appears in slot 6.
    EXPECT_TRUE(slot(6)->visible());
}

TEST_F(ConsolePanesTest, TheTypePaneScrollsPastFifteenTypes) {
    EXPECT_TRUE(slot(5)->visible());
    EXPECT_FALSE(slot(6)->visible());
    for (int i = 0; i < 12; ++i)
        console.addMessageType("T" + std::to_string(i), 0x123456);
    // Six built-in types and twelve new ones make 18, three more than the fifteen slots can show.
    ASSERT_EQ(Q3VX_Console::messagesTypes().size(), 18u);
    EXPECT_TRUE(slot(14)->visible());
    auto down = consolePart("mcWindowElements/mcTypes/mcTypeBarButtonDown");
    for (int i = 0; i < 5; ++i)
        press(down);
    // The largest index is 18 - 15 = 3, so the last two of the five presses have no effect.
    EXPECT_EQ(typePane().index(), 3);
    // The shown check boxes start at the scroll index, and type 3 is "Net Output"; getCheckBoxs()
    // below still counts all 18.
    EXPECT_EQ(typePane().typeCheckboxs().front()->id(), "Net Output");
    EXPECT_DOUBLE_EQ(consolePart("mcWindowElements/mcTypes/mcTypeBarButton")->y(), 17.85 + 218.1);
    EXPECT_EQ(typePane().getCheckBoxs().size(), 18u);
}

TEST_F(ConsolePanesTest, PressingARowOpensOneMessageWindowForIt) {
    console.clearLog();
    console.addLog("Q3VX_Stage::addElement", "stage is null", Q3VX_ConsoleMessageTypes::WARNING);
    press(logClip("mcTextMsg_0"));
    // A second press on the same row must not open another window.
    press(logClip("mcTextMsg_0"));
    ASSERT_EQ(logPane().msgWindows().size(), 1u);
    auto window = logPane().msgWindows().front();
    EXPECT_EQ(window->messageID(), "0");
    EXPECT_EQ(window->source()->getChildAs<platform::TextField>("tfText")->text(), "Q3VX_Stage::addElement");
    EXPECT_EQ(window->source()->getChildAs<platform::TextField>("tfTextVars")->text(), "stage is null");
    auto system = Q3VX_Stage::getInstance().layer(static_cast<std::int32_t>(Q3VX_StageLayerTypes::SYSTEM));
    EXPECT_EQ(window->parent(), system.get());

    // A window built with no message reports the error when it is shown, not when it is built.
    auto empty = Q3VX_AbstractWindow::build<Q3VX_ConsoleMessageWindow>(
        "9", platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("WatchMsgMC"), std::nullopt);
    empty->show();
    EXPECT_TRUE(logged("Q3VX_ConsoleMessageWindow::show", "The msg to show is null", "Error"));
    empty->destroy();
}

TEST_F(ConsolePanesTest, WatchWindowsFollowValuesAndNameMissingProperties) {
    auto point = std::make_shared<Point2>();
    console.addWatch(point, "player", {"x", "y", "speed"});
    // A watch is identified by its object, not by its label, so a new name for the same object is
    // refused.
    console.addWatch(point, "again", {"x"});
    EXPECT_TRUE(
        logged("Q3VX_ConsoleElement_Watch::addWatch", "The object is already in the vector", "Error"));
    // An empty property list is refused too, which leaves "player" as the one registered watch.
    console.addWatch(std::make_shared<Point2>(), "empty", {});
    EXPECT_TRUE(logged("Q3VX_ConsoleElement_Watch::addWatch", "The parameters are null or invalid", "Error"));
    ASSERT_EQ(watchPane().watchElements().size(), 1u);

    auto row = consolePart("mcWindowElements/mcWatchTab/mcWatchVar_0");
    EXPECT_TRUE(row->visible());
    EXPECT_EQ(row->getChildAs<platform::TextField>("tfText")->text(), "player");
    EXPECT_FALSE(consolePart("mcWindowElements/mcWatchTab/mcWatchVar_1")->visible());
    press(part(row, "mcButtonShow"));
    press(part(row, "mcButtonShow"));
    ASSERT_EQ(watchPane().watchVarWindows().size(), 1u);
    auto window = watchPane().watchVarWindows().front();
    auto values = window->source()->getChildAs<platform::TextField>("tfTextVars");
    point->x = 12;
    point->y = -3;
    // The window reads the object on the console's refresh, so the new values show once a full
    // interval has passed on the clock.
    advance(Q3VX_Console::REFRESH_MS);
    // Each property gives one line, in the order passed to addWatch; a missing one keeps its line.
    EXPECT_EQ(values->text(), "x: 12\ny: -3\nspeed: (no such property)\n");
    EXPECT_EQ(window->source()->getChildAs<platform::TextField>("tfText")->text(), "player");
    point->x = 13;
    advance(Q3VX_Console::REFRESH_MS);
    EXPECT_EQ(values->text().substr(0, 6), "x: 13\n");

    press(part(row, "mcButtonHide"));
    // Hiding takes the window off its parent. Removing the watch must then also clear it from the
    // pane's window list and hide the row.
    EXPECT_EQ(window->parent(), nullptr);
    console.removeWatch(point);
    EXPECT_TRUE(watchPane().watchVarWindows().empty());
    EXPECT_FALSE(row->visible());
    console.removeWatch(point);
    EXPECT_TRUE(logged("Q3VX_ConsoleElement_Watch::removeWatch", "The object is not in the vector", "Error"));
}

// Memory of a dead watched object is often reused for the next one: the new object at the same
// address is a new watch, and removing it leaves the old registration alone.
TEST_F(ConsolePanesTest, AnObjectBornWhereADeadOneWasIsANewWatch) {
    Point2 storage;
    // The deleter does nothing, so each call gives a separate owner for one address. Comparing
    // addresses alone would take the second object for the first.
    auto sameAddress = [&] { return std::shared_ptr<Point2>(&storage, [](Point2*) {}); };
    auto first = sameAddress();
    console.addWatch(first, "first", {"x"});
    first.reset();
    auto second = sameAddress();
    console.addWatch(second, "second", {"x"});
    EXPECT_FALSE(
        logged("Q3VX_ConsoleElement_Watch::addWatch", "The object is already in the vector", "Error"));
    // The entry of the dead object is still listed, so the new watch makes two.
    ASSERT_EQ(watchPane().watchElements().size(), 2u);
    console.removeWatch(second);
    ASSERT_EQ(watchPane().watchElements().size(), 1u);
    EXPECT_EQ(watchPane().watchElements().front()->id(), "first");
}

TEST_F(ConsolePanesTest, TheWatchListScrollsTwelveRowsAtATime) {
    // Keeps the watched objects alive for the whole test.
    std::vector<std::shared_ptr<Point2>> objects;
    for (int i = 0; i < 14; ++i) {
        objects.push_back(std::make_shared<Point2>());
        console.addWatch(objects.back(), "o" + std::to_string(i + 1), {"x"});
    }
    auto name = [&](int r) {
        return consolePart("mcWindowElements/mcWatchTab/mcWatchVar_" + std::to_string(r))
            ->getChildAs<platform::TextField>("tfText")
            ->text();
    };
    EXPECT_EQ(name(0), "o1");
    EXPECT_EQ(name(11), "o12");
    auto down = consolePart("mcWindowElements/mcWatchTab/mcWatchBarButtonDown");
    // One press moves the list by one row. With 14 watches and 12 rows the largest index is 2, so
    // the third press must leave "o3" on top.
    press(down);
    EXPECT_EQ(name(0), "o2");
    press(down);
    EXPECT_EQ(name(0), "o3");
    EXPECT_EQ(name(11), "o14");
    press(down);
    EXPECT_EQ(name(0), "o3");
    EXPECT_EQ(watchPane().index(), 2);
}

// The elements area of the app's artwork with some of its parts taken out.
class ElementsWithoutParts : public ConsoleFixture {
protected:
    // Each call takes a new instance from the library, so removing parts here does not touch the
    // console's own clip.
    std::shared_ptr<platform::Clip> elementsWithout(std::initializer_list<const char*> names) {
        auto clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("Console_Elements");
        for (const char* name : names)
            clip->removeChild(clip->getChildByName(name).get());
        return clip;
    }
};

TEST_F(ElementsWithoutParts, MissingOptionalChildrenAreLeftOutWithoutALog) {
    // The three flags tell which panes the controller should still have once the named children
    // are gone.
    struct Case {
        std::initializer_list<const char*> missing;
        bool log, types, watch;
    } cases[] = {
        {{"mcTypes"}, true, false, true},
        {{"mcLogTab"}, false, true, true},
        {{"mcWatchTab"}, true, true, false},
        {{"mcTypes", "mcLogTab", "mcWatchTab"}, false, false, false},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the output of one case from counting in the next.
        platform::DebugCapture capture;
        std::size_t before = console.msgCount();
        Q3VX_ConsoleElementsController controller(elementsWithout(c.missing));
        EXPECT_EQ(console.msgCount(), before);
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(controller.logPane() != nullptr, c.log);
        EXPECT_EQ(controller.typePane() != nullptr, c.types);
        EXPECT_EQ(controller.watchPane() != nullptr, c.watch);
        // Calls meant for an absent pane must do nothing and log nothing.
        controller.updateTypes();
        controller.updateMsg();
        controller.addWatch(std::make_shared<Point2>(), "p", {"x"});
        EXPECT_EQ(console.msgCount(), before);
        if (c.log) {
            // Without the type pane every registered type still shows.
            console.addLog("Test::shown", "visible", Q3VX_ConsoleMessageTypes::WARNING);
            // This controller is separate from the console's own, so it is told to read the shared
            // messages again.
            controller.updateMsg();
            ASSERT_TRUE(controller.logPane()->msg());
            EXPECT_EQ(controller.logPane()->msg()->back().message(), "visible");
        }
        controller.destroy();
    }
}

TEST_F(ElementsWithoutParts, MissingPanesAndAreaAreReported) {
    platform::DebugCapture capture;
    // A null source is reported in two ways: the controller and the log pane write to the debug
    // output, the type and watch panes add a console message.
    Q3VX_ConsoleElementsController none(nullptr);
    EXPECT_TRUE(capture.contains("FrameWork.ERROR: source for 'ConsoleElementsController' is null"));
    Q3VX_ConsoleElement_Log log(nullptr, [] { return std::map<std::string, bool>(); });
    EXPECT_TRUE(capture.contains("FrameWork.ERROR: source  or checker function in 'ConsoleLog' is NULL"));
    // Updating a log pane that has no source must leave its list unset, which differs from an
    // empty list.
    log.updateLog(false);
    EXPECT_FALSE(log.msg());
    Q3VX_ConsoleElement_Type types(nullptr, [] {});
    EXPECT_TRUE(logged("Constructor ConsoleTypes", "source or actionCallback null "));
    Q3VX_ConsoleElement_Watch watch(nullptr);
    EXPECT_TRUE(logged("Constructor::Q3VX_ConsoleElement_Watch", "Source Null"));
}

}  // namespace
