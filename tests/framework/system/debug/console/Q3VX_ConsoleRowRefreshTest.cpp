#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleElementsController.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Log.h"
#include "platform/events/Event.h"

using namespace frameworktest;

namespace {

// Before the stage exists a message window cannot be shown, and the refusal is logged from inside
// the row's own callback; that log rebuilds every row, the pressed one included. The press must
// still open exactly one window for its row, and the rebuilt row must answer the next press.
TEST(ConsoleRowRefreshTest, ARowRebuiltInsideItsOwnCallbackSurvivesIt) {
    platform::Scheduler::instance().useVirtualClock();
    Q3VX_Console& console = Q3VX_Console::getInstance();
    console.setDebugEnabled(false);
    console.addLog("Test::row", "press me");
    auto* log = console.elementsController()->logPane();
    ASSERT_TRUE(log->msg());
    auto row = console.consoleMC()
                   ->getChildAs<platform::Clip>("mcWindowElements")
                   ->getChildAs<platform::Clip>("mcLogTab")
                   ->getChildAs<platform::Clip>("mcTextMsg_0");
    ASSERT_TRUE(row && row->visible());
    const std::int32_t before = console.msgCount();
    platform::PointerEvent press(platform::EventType::MOUSE_DOWN, true, true);
    row->dispatchEvent(press);
    EXPECT_TRUE(logged("Q3VX_Stage::addElement", "stage is null"));
    EXPECT_GT(console.msgCount(), before);
    EXPECT_EQ(log->msgWindows().size(), 1u);
    platform::Scheduler::instance().advance(1);
    platform::PointerEvent again(platform::EventType::MOUSE_DOWN, true, true);
    row->dispatchEvent(again);
    EXPECT_EQ(log->msgWindows().size(), 1u);
    platform::Scheduler::instance().reset();
}

}  // namespace
