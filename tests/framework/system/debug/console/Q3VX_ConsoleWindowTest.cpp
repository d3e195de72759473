/*
 * Drives the debug console's window with key presses, clicks on its buttons, typed commands and
 * direct calls, while advance() moves simulated time on. The tests look up parts of the window by
 * clip name through the fixture, act on them, and read the outcome from visibility, log rows,
 * stored messages or what a messenger subscriber received. Console state such as a held key, a
 * paused log or a replaced shortcut carries over from one step to the next within a test, so the
 * order of the lines matters. Two routes for keys are used: straight into the keyboard object, or
 * through the display root as real input.
 */
#include <any>

#include "framework/display/ui/components/Q3VX_GenericInputTextField.h"
#include "framework/system/debug/console/ConsoleFixture.h"
#include "framework/system/input/Q3VX_InputKeyboard.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/debug/DebugCapture.h"

using namespace frameworktest;

namespace {

class ConsoleWindowTest : public ConsoleFixture {};

// Counts the game loop's ticks.
class TickCounter : public ICommonBehaviour {
public:
    void update() override { ++ticks; }
    void destroy() override {}
    int ticks = 0;
};

// Talks to the keyboard object directly and leaves the three keys down until it is called again
// with false. A test can therefore let several refreshes of the console pass while the chord is
// held.
void holdShortcut(bool down) {
    auto& keyboard = Q3VX_InputKeyboard::getInstance();
    for (auto key : {Q3VX_KeyCodes::KEY_CRTL, Q3VX_KeyCodes::KEY_SHIFT, Q3VX_KeyCodes::KEY_C})
        down ? keyboard.onKeyDown(key) : keyboard.onKeyUp(key);
}

TEST_F(ConsoleWindowTest, TheShortcutOpensTheWindowOnlyWhileDebuggingIsEnabled) {
    // An assertion, not an expectation, because the window is dereferenced further down.
    ASSERT_TRUE(console.window());
    console.setDebugEnabled(false);
    holdShortcut(true);
    advance(200);
    EXPECT_FALSE(console.isShown());
    // With debugging off an error is still stored in the log; it just does not bring the window
    // up.
    console.addLog("Test::error", "stored, not shown", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    console.show();
    EXPECT_FALSE(console.isShown());
    EXPECT_TRUE(logged("Test::error", "stored, not shown"));

    // The chord has been down since before debugging was enabled. No new key press is needed: one
    // refresh interval is enough for the console to find the keys held and open.
    console.setDebugEnabled(true);
    advance(Q3VX_Console::REFRESH_MS);
    ASSERT_TRUE(console.isShown());
    auto system = Q3VX_Stage::getInstance().layer(static_cast<std::int32_t>(Q3VX_StageLayerTypes::SYSTEM));
    EXPECT_EQ(console.window()->parent(), system.get());

    // The keys go up before hide(), so that what opens the window next can only be the error and
    // not the chord still being held.
    holdShortcut(false);
    console.hide();
    EXPECT_FALSE(console.isShown());
    // An error opens it while debugging is on.
    console.addLog("Test::error", "opens", Q3VX_ConsoleMessageTypes::ERROR);
    EXPECT_TRUE(console.isShown());

    // Another shortcut replaces the default; an empty one changes nothing.
    console.hide();
    console.setShortcut({Q3VX_KeyCodes::KEY_D});
    // The empty list must leave KEY_D in force. If it cleared the shortcut, the last expectation
    // of this test would fail; if it brought back the default, the held chord would open the
    // window.
    console.setShortcut({});
    holdShortcut(true);
    advance(100);
    EXPECT_FALSE(console.isShown());
    // The old chord is still down here, so this also shows that other held keys do not stop the
    // shortcut from matching.
    Q3VX_InputKeyboard::getInstance().onKeyDown(Q3VX_KeyCodes::KEY_D);
    advance(Q3VX_Console::REFRESH_MS);
    EXPECT_TRUE(console.isShown());
}

// Keys pressed in this order and released at once, between two refreshes of the console.
void tap(platform::DisplayRoot& root, const std::vector<std::uint32_t>& keys) {
    // The keys are pressed without a release in between, so all of them are down together once the
    // last one is pressed.
    for (auto key : keys)
        root.keyDown(key, 0, false, false, false);
    // Released in reverse order and without any advance(), so a check that only looks at held keys
    // on each refresh would find nothing.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        root.keyUp(*key, 0, false, false, false);
}

TEST_F(ConsoleWindowTest, AShortcutTappedBetweenTwoRefreshesOpensTheWindow) {
    ASSERT_TRUE(console.window());
    const std::uint32_t ctrl = Q3VX_KeyCodes::KEY_CRTL, shift = Q3VX_KeyCodes::KEY_SHIFT,
                        c = Q3VX_KeyCodes::KEY_C;
    console.setDebugEnabled(false);
    tap(*root, {ctrl, shift, c});
    // One refresh passes while debugging is off, to show that the tap was not remembered for
    // later.
    advance(Q3VX_Console::REFRESH_MS);
    EXPECT_FALSE(console.isShown());

    console.setDebugEnabled(true);
    tap(*root, {ctrl, shift, c});
    // No advance() comes before this: the window opens during the key events themselves, not at
    // the next refresh.
    EXPECT_TRUE(console.isShown());

    // Part of the chord is not the shortcut; the key that completes it may be any of the three.
    console.hide();
    // These two taps touch all three keys between them, yet never hold them down together. The
    // window staying shut shows that keys are not added up from one tap to the next.
    tap(*root, {ctrl, c});
    tap(*root, {shift, c});
    advance(Q3VX_Console::REFRESH_MS);
    EXPECT_FALSE(console.isShown());
    tap(*root, {c, shift, ctrl});
    EXPECT_TRUE(console.isShown());
}

TEST_F(ConsoleWindowTest, GameLoopControlsDriveTheRunningLoop) {
    auto play = consolePart("mcGameLoopPlay"), pause = consolePart("mcGameLoopPause"),
         step = consolePart("mcGameLoopNextStep");
    for (const auto& clip : {play, pause, step})
        ASSERT_TRUE(clip && clip->visible());
    // While the loop runs only pause can be pressed; play and step are disabled and drawn at half
    // alpha.
    EXPECT_TRUE(pause->mouseEnabled());
    EXPECT_FALSE(play->mouseEnabled());
    EXPECT_DOUBLE_EQ(play->alpha(), 0.5);
    EXPECT_FALSE(step->mouseEnabled());
    EXPECT_DOUBLE_EQ(step->alpha(), 0.5);

    auto counter = std::make_shared<TickCounter>();
    Q3VX_AbstractGameLoop::suscribeElement(counter);
    advance(160);
    // A minimum rather than an exact count, so one tick more within the 160 ms does not fail the
    // test.
    EXPECT_GE(counter->ticks, 9);

    press(pause);
    EXPECT_TRUE(gameLoop->isPaused());
    // The count is taken once the loop is paused. The full second that follows must add nothing to
    // it, which makes the exact comparison after the three steps possible.
    int at = counter->ticks;
    advance(1000);
    EXPECT_EQ(counter->ticks, at);
    // Each press of the step button runs the paused loop for one tick, so three presses give at +
    // 3.
    for (int i = 0; i < 3; ++i)
        press(step);
    EXPECT_EQ(counter->ticks, at + 3);
    EXPECT_FALSE(pause->mouseEnabled());
    EXPECT_TRUE(play->mouseEnabled());
    EXPECT_TRUE(step->mouseEnabled());

    press(play);
    EXPECT_FALSE(gameLoop->isPaused());
    EXPECT_TRUE(pause->mouseEnabled());
    EXPECT_FALSE(play->mouseEnabled());
    EXPECT_FALSE(step->mouseEnabled());
    advance(160);
    // Three ticks came from the steps and at least nine from the 160 ms after play, counted from
    // the value taken at the pause.
    EXPECT_GE(counter->ticks, at + 3 + 9);
    // The counter was subscribed through a static call, so its subscription does not belong to
    // this test's objects and is ended by hand.
    Q3VX_AbstractGameLoop::unsuscribeElement(counter);
}

TEST_F(ConsoleWindowTest, CollapsingHidesTheElementsAndLiftsTheControls) {
    auto elementsArea = consolePart("mcWindowElements");
    auto collapse = consolePart("mcColapse");
    // These four are looked up directly in the window and not under mcWindowElements. They stay on
    // screen when that area is hidden, which is why they have to change their y.
    const char* controls[] = {"mcGameLoopPlay", "mcGameLoopPause", "mcGameLoopNextStep", "mcButtonClear"};
    press(collapse);
    EXPECT_FALSE(elementsArea->visible());
    for (const char* name : controls)
        EXPECT_DOUBLE_EQ(consolePart(name)->y(), Q3VX_Console::GAMELOOP_CLOSE_Y) << name;
    // The same button undoes the collapse, and the controls must return to exactly the y they have
    // in the open window.
    press(collapse);
    EXPECT_TRUE(elementsArea->visible());
    for (const char* name : controls)
        EXPECT_DOUBLE_EQ(consolePart(name)->y(), Q3VX_Console::GAMELOOP_SHOW_Y) << name;
}

TEST_F(ConsoleWindowTest, CommandsReachTheMessengerAndMalformedOnesAreLogged) {
    auto& messenger = Q3VX_Messenger::getInstance();
    // The second argument decides only whether the help list names the key. With false, "spawn"
    // can still be sent from the console, as the cases below show.
    messenger.registerKey("spawn", false);
    std::vector<std::vector<std::string>> received;
    // Each delivery is appended instead of replacing the last, so a command sent twice would show
    // up as an extra entry.
    messenger.suscribe("spawn", Q3VX_MessageCallback(this, "test", [&](const std::any& payload) {
                           received.push_back(std::any_cast<std::vector<std::string>>(payload));
                       }));
    const std::string format =
        "The command is incorrect, the format must be '#key' or '#key:param_1,param_2,...,param_n'";
    // In sent, {} means nothing was delivered, while {{}} means one delivery without parameters.
    // "#spawn:one:ignored" delivers just "one", as what follows the second colon is dropped. "#
    // spawn" passes the format check, but the space makes it a different key, so the refusal comes
    // from the messenger and not from the command line.
    struct Case {
        std::string command;
        std::vector<std::vector<std::string>> sent;
        const char* origin;  // the message expected on the log, if any
        std::string message;
    } cases[] = {
        {"#spawn:ant,bee", {{"ant", "bee"}}, nullptr, ""},
        {"#spawn", {{}}, nullptr, ""},
        {"#spawn:one:ignored", {{"one"}}, nullptr, ""},
        {"spawn:ant", {}, "Q3VX_ConsoleElementsController::executeCommand", format},
        {"", {}, "Q3VX_ConsoleElementsController::executeCommand", format},
        {"# spawn", {}, "Q3VX_Messenger::sendMessage", "The key is not registered"},
    };
    for (const auto& c : cases) {
        // Deliveries and log are both emptied first, so that the checks below see the effect of
        // this command alone.
        received.clear();
        console.clearLog();
        elements().executeCommand(c.command);
        EXPECT_EQ(received, c.sent) << c.command;
        if (c.origin) {
            EXPECT_TRUE(logged(c.origin, c.message, Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR)) << c.command;
        } else {
            // A command that was accepted leaves no trace in the log, not even an ordinary
            // message.
            EXPECT_EQ(logCount(), 0u) << c.command;
        }
    }

    // The word the prompt names lists the commands, as "#help" does, with how to type them first;
    // keys not marked for the console stay out of the list.
    messenger.registerKey("reset", true);
    for (const char* help : {"help", "#help"}) {
        console.clearLog();
        elements().executeCommand(help);
        EXPECT_TRUE(logged("Q3VX_ConsoleElementsController::executeCommand",
                           Q3VX_ConsoleElementsController::HELP_TEXT, Q3VX_ConsoleMessageTypes::LOG))
            << help;
        EXPECT_TRUE(logged("Q3VX_Messenger::Command", "help", Q3VX_ConsoleMessageTypes::LOG)) << help;
        EXPECT_TRUE(logged("Q3VX_Messenger::Command", "reset", Q3VX_ConsoleMessageTypes::LOG)) << help;
        EXPECT_FALSE(logged("Q3VX_Messenger::Command", "spawn", Q3VX_ConsoleMessageTypes::LOG)) << help;
        // The three entries are the help text, "help" and "reset". Any further registered key that
        // slipped into the list would raise this count.
        EXPECT_EQ(logCount(), 3u) << help;
        // The last case of the loop above delivered nothing, so an entry here could only come from
        // the help command.
        EXPECT_TRUE(received.empty());
    }
}

TEST_F(ConsoleWindowTest, TheCommandLineShowsItsPromptAndRunsOnEnter) {
    auto& messenger = Q3VX_Messenger::getInstance();
    messenger.registerKey("ping", false);
    std::vector<std::string> got;
    messenger.suscribe("ping", Q3VX_MessageCallback(this, "test", [&](const std::any& payload) {
                           got = std::any_cast<std::vector<std::string>>(payload);
                       }));
    console.show();
    auto field = elements().commandLine()->textField();
    ASSERT_TRUE(field);
    // Spelled out here, while the end of the test compares with the constant: the first check pins
    // the wording, the second that losing the focus brings it back.
    EXPECT_EQ(field->text(), "-_type help to see all the commands_-");
    root->setFocus(field);
    // Taking the focus swaps the prompt for "#", so the user types only the key and its
    // parameters.
    EXPECT_EQ(field->text(), "#");
    // Added after the "#", this makes "#ping:7,8", which Enter splits into the parameters "7" and
    // "8".
    root->textInput("ping:7,8");
    root->keyDown(Q3VX_KeyCodes::KEY_ENTER, 13, false, false, false);
    EXPECT_EQ(got, (std::vector<std::string>{"7", "8"}));
    // After running a command the field goes back to "#" and not to the prompt, because it still
    // has the focus.
    EXPECT_EQ(field->text(), "#");
    root->setFocus(nullptr);
    EXPECT_EQ(field->text(), Q3VX_ConsoleElementsController::WINDOW_FOCUSOUT_TEXT);
}

TEST_F(ConsoleWindowTest, TheClearButtonEmptiesTheRunningLogButNotAPausedOne) {
    for (int i = 0; i < 4; ++i)
        console.addLog("Test::fill", "line " + std::to_string(i));
    EXPECT_NE(rowText(0), "");
    press(consolePart("mcButtonClear"));
    EXPECT_TRUE(Q3VX_Console::messages().empty());
    // The clear button must empty the rows on screen as well as the stored messages; either could
    // go wrong alone.
    EXPECT_EQ(rowText(0), "");

    for (int i = 0; i < 3; ++i)
        console.addLog("Test::fill", "kept " + std::to_string(i));
    auto pauseLog = consolePart("mcWindowElements/mcButtonLogPause");
    auto playLog = consolePart("mcWindowElements/mcButtonLogPlay");
    EXPECT_FALSE(playLog->visible());
    press(pauseLog);
    EXPECT_TRUE(elements().pausedLog());
    EXPECT_FALSE(pauseLog->visible());
    EXPECT_TRUE(playLog->visible());
    press(consolePart("mcButtonClear"));
    console.addLog("Test::fill", "hidden while paused");
    // The row is searched and not compared whole, since it may hold more than the message. Neither
    // the clear nor the new message has touched the rows of the paused log.
    EXPECT_NE(rowText(0).find("kept 0"), std::string::npos);
    EXPECT_EQ(logPane().msg()->size(), 3u);

    press(playLog);
    EXPECT_FALSE(elements().pausedLog());
    console.addLog("Test::fill", "after");
    // Two rows, not the five lines added since the first clear. The clear pressed during the pause
    // did take the three "kept" lines away, which shows once the log runs again: "hidden while
    // paused" and "after" are left.
    ASSERT_EQ(logPane().msg()->size(), 2u);
    EXPECT_NE(rowText(1).find("after"), std::string::npos);
}

TEST_F(ConsoleWindowTest, TabsSwapThePagesAndTheLogButtonsFollow) {
    auto elementsArea = consolePart("mcWindowElements");
    auto logPage = consolePart("mcWindowElements/mcLogTab");
    auto watchPage = consolePart("mcWindowElements/mcWatchTab");
    auto pauseLog = consolePart("mcWindowElements/mcButtonLogPause");
    auto playLog = consolePart("mcWindowElements/mcButtonLogPlay");
    // Both pages stay children of the same area, and the one with the higher child index is drawn
    // over the other. Swapping tabs is therefore seen in the order of the children, not in their
    // visibility.
    auto front = [&] {
        return elementsArea->getChildIndex(logPage.get()) > elementsArea->getChildIndex(watchPage.get())
                   ? "log"
                   : "watch";
    };
    EXPECT_STREQ(front(), "log");
    // Pressing the tab that is already in front must not send it to the back.
    press(part(logPage, "mcTabButton"));
    EXPECT_STREQ(front(), "log");
    // The log is paused before leaving, so that coming back can show whether the buttons remember
    // it: play must return, not pause.
    press(pauseLog);
    press(part(watchPage, "mcTabButton"));
    EXPECT_STREQ(front(), "watch");
    EXPECT_FALSE(pauseLog->visible());
    EXPECT_FALSE(playLog->visible());
    press(part(logPage, "mcTabButton"));
    EXPECT_STREQ(front(), "log");
    EXPECT_TRUE(playLog->visible());
    EXPECT_FALSE(pauseLog->visible());
}

TEST_F(ConsoleWindowTest, WatchCallsAreRefusedWhileWatchingIsOff) {
    console.setWatchEnabled(false);
    // Null targets will do, because with watching off the calls must end in a log entry and
    // nothing else.
    console.addWatch(nullptr, "x", {"x"});
    console.removeWatch(nullptr);
    EXPECT_TRUE(logged("Console::addWatch", "Watch is disabled"));
    EXPECT_TRUE(logged("Console::removeWatch", "Watch is disabled"));
    console.setWatchEnabled(true);
}

}  // namespace
