/*
 * Checks the console itself, without its panes: the bounded message store, the type registry,
 * logging with debugging off, direct construction and the game loop controls. The tests share one
 * singleton whose messages and types are reached through static accessors, so numbers are measured
 * from msgCount() at the start. The type tests expect just the six built-in types to be registered
 * when they begin.
 */
#include "framework/system/debug/console/Q3VX_Console.h"

#include "framework/FrameworkTestSupport.h"
#include "platform/debug/DebugCapture.h"

using namespace frameworktest;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    Q3VX_Console& console = Q3VX_Console::getInstance();
};

TEST_F(ConsoleTest, TheLogKeepsTheLastThousandWithRunningNumbers) {
    std::int32_t first = console.msgCount();
    for (int i = 0; i < 1000; ++i)
        console.addLog("Test::fill", "message " + std::to_string(i));
    // A reference to the console's own list, so the checks below see later changes without
    // fetching it again.
    const auto& messages = Q3VX_Console::messages();
    ASSERT_EQ(messages.size(), 1000u);
    EXPECT_EQ(messages.front().msgCount(), first);
    EXPECT_EQ(messages.back().msgCount(), first + 999);
    EXPECT_EQ(messages.back().typeMessage(), "Log");

    console.addLog("Test::fill", "message 1000", Q3VX_ConsoleMessageTypes::WARNING);
    ASSERT_EQ(messages.size(), 1000u);
    // The 1001st message pushes out the oldest one, so the list now starts at "message 1".
    EXPECT_EQ(messages.front().msgCount(), first + 1);
    EXPECT_EQ(messages.front().message(), "message 1");
    EXPECT_EQ(messages.back().msgCount(), first + 1000);
    EXPECT_EQ(messages.back().origin(), "Test::fill");

    for (int i = 0; i < 1500; ++i)
        console.addLog("Test::more", "m");
    EXPECT_EQ(messages.size(), 1000u);
    // By now 1000 + 1 + 1500 = 2501 messages were added, numbered up to first + 2500; the last
    // thousand start at first + 1501.
    EXPECT_EQ(messages.front().msgCount(), first + 1501);

    console.clearLog();
    EXPECT_TRUE(messages.empty());
    console.addLog("Test::after", "next");
    // Clearing empties the list but does not restart the numbering.
    EXPECT_EQ(messages.back().msgCount(), first + 2501);
}

// The order matters beyond this test, since a type's index decides its slot in the type pane: "Net
// Output" is 3 and "Warning" is 5.
TEST_F(ConsoleTest, BuiltInTypesAreRegisteredInPaneOrder) {
    const auto& types = Q3VX_Console::messagesTypes();
    std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"Log", 0x000000},        {"Error", 0xFF0000},           {"Net Input", 0x003300},
        {"Net Output", 0x000099}, {"Framework Error", 0xAA0000}, {"Warning", 0xCC33FF}};
    ASSERT_EQ(types.size(), expected.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i]->id(), expected[i].first);
        EXPECT_EQ(types[i]->color(), expected[i].second);
        EXPECT_TRUE(types[i]->value());
    }
}

TEST_F(ConsoleTest, InvalidTypeNamesAreRefused) {
    for (const std::string name : {"", " ", "    "}) {
        // A name that is empty or all spaces adds no type, and the caller gets "Log" back as a
        // type it can use.
        EXPECT_EQ(console.addMessageType(name, 0x123456), "Log");
        EXPECT_TRUE(logged("Q3VX_Console:addMessageType", "Invalid type string", "Error"));
    }
    EXPECT_EQ(Q3VX_Console::messagesTypes().size(), 6u);
    EXPECT_EQ(console.addMessageType("Sensor", 0x00FF00), "Sensor");
    // Names are not trimmed, so the spaces make this a second type beside "Sensor" and the total
    // is 6 + 2 = 8.
    EXPECT_EQ(console.addMessageType(" Sensor ", 0x00FF00), " Sensor ");
    ASSERT_EQ(Q3VX_Console::messagesTypes().size(), 8u);
    EXPECT_EQ(Q3VX_Console::messagesTypes()[6]->id(), "Sensor");
}

TEST_F(ConsoleTest, ErrorsAreStoredWithDebuggingOff) {
    console.setDebugEnabled(false);
    console.addLog("Test::error", "bad", Q3VX_ConsoleMessageTypes::ERROR);
    console.addLog("Test::error", "worse", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    // A type that was not registered is stored under the name it was given.
    console.addLog("Test::error", "odd", "Unregistered");
    EXPECT_TRUE(logged("Test::error", "bad", "Error"));
    EXPECT_TRUE(logged("Test::error", "worse", "Framework Error"));
    EXPECT_TRUE(logged("Test::error", "odd", "Unregistered"));
}

TEST_F(ConsoleTest, AConsoleBuiltWithoutTheTokenStaysUnbuilt) {
    // The capture has to exist before the stray console, whose constructor writes the line checked
    // below.
    platform::DebugCapture capture;
    Q3VX_Console stray;
    EXPECT_FALSE(stray.isBuilt());
    EXPECT_TRUE(
        capture.contains("FrameWork.ERROR:Q3VX_Console is a singleton class, use getInstance() instead."));
    EXPECT_TRUE(console.isBuilt());
    // addLog itself never writes to the debug output.
    console.addLog("Test::quiet", "nothing printed", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    // The one line is the constructor's refusal; addLog added nothing to it.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(ConsoleTest, GameloopControlsKeepWhatIsAlreadyHeld) {
    std::vector<std::string> calls;
    console.setGameloopControl([&] { calls.push_back("play"); }, nullptr, [&] { calls.push_back("step"); });
    // Two of the three controls are held here, which does not yet count as having control.
    EXPECT_FALSE(console.hasGameloopControl());
    console.setGameloopControl(
        nullptr, [&] { calls.push_back("pause"); }, nullptr);
    // The null arguments left play and step in place, so adding pause completes the set.
    ASSERT_TRUE(console.hasGameloopControl());
    // Each accessor returns the stored function, and the second pair of brackets calls it.
    console.playGameloop()();
    console.pauseGameloop()();
    console.nextStepGameloop()();
    EXPECT_EQ(calls, (std::vector<std::string>{"play", "pause", "step"}));
}

}  // namespace
