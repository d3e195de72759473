/*
 * Drives the demo screen without a window: the state starts on a virtual clock, the pointer moves
 * and presses over the first button, and rendered colours, the status text and the console show
 * the result. Time passes just through the scheduler, so a state change is looked at after a tick.
 * A frame keeps its old pixels until the next renderAll(), which is why a render stands between
 * the pointer steps and the colours read after them.
 */
#include "app/demo/DemoState.h"

#include <gtest/gtest.h>

#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/core/Q3VX_AbstractMain.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/DisplayRoot.h"
#include "platform/render/Renderer.h"
#include "platform/time/Scheduler.h"

namespace {

class DemoLoop : public Q3VX_AbstractGameLoop {
public:
    DemoLoop() : Q3VX_AbstractGameLoop(60) {}

protected:
    void create() override { changeState(Q3VX_StateClass::of<DemoState>()); }
};

class DemoMain : public Q3VX_AbstractMain {
public:
    explicit DemoMain(std::shared_ptr<Q3VX_AbstractGameLoop> loop)
        : Q3VX_AbstractMain(std::move(loop), 640, 1136) {}
};

std::uint32_t rgb(const platform::BitmapData& frame, int x, int y) {
    return frame.getPixel32(x, y) & 0xFFFFFF;
}

TEST(DemoStateTest, ButtonsChangeTheirLooksAndLogEveryReport) {
    platform::Scheduler::instance().useVirtualClock();
    platform::DebugCapture capture;
    auto root = std::make_shared<platform::DisplayRoot>(640, 1136);
    auto loop = Q3VX_AbstractGameLoop::build<DemoLoop>();
    root->addChild(std::make_shared<DemoMain>(loop));
    platform::Scheduler::instance().advance(16);
    auto demo = std::dynamic_pointer_cast<DemoState>(loop->currentState());
    ASSERT_TRUE(demo);
    ASSERT_EQ(demo->buttons().size(), 3u);

    platform::Renderer renderer(640, 1136);
    // The first button spans x 180..460, y 340..428; its centre is (320, 384).
    renderer.renderAll(*root);
    EXPECT_EQ(rgb(renderer.frame(), 200, 350), 0x2A2C33u);
    EXPECT_EQ(rgb(renderer.frame(), 20, 20), 0x1E1F24u);

    root->pointerMove(200, 350);
    root->pointerDown(200, 350);
    renderer.renderAll(*root);
    EXPECT_EQ(rgb(renderer.frame(), 200, 360), 0x222429u);
    root->pointerUp(200, 350);
    renderer.renderAll(*root);
    EXPECT_EQ(rgb(renderer.frame(), 200, 360), 0x3A3D47u);
    EXPECT_EQ(demo->status()->text(), "entrenar: mouseUp");

    const auto& messages = Q3VX_Console::messages();
    // Counted by origin, so messages that other code writes to the same console do not disturb the
    // number.
    auto reports = std::count_if(messages.begin(), messages.end(),
                                 [](const auto& m) { return m.origin() == DemoState::LOG_ORIGIN; });
    EXPECT_EQ(reports, 4);  // over, move, down, up
    EXPECT_TRUE(capture.contains("DemoState entrenar: mouseDown"));

    loop->changeState(Q3VX_StateClass::of<DemoState>());
    platform::Scheduler::instance().advance(16);
    // The test's own pointer keeps the replaced state alive, so it can still be asked after the
    // change; by then it has let go of its screen.
    EXPECT_EQ(demo->screen(), nullptr);
}

}  // namespace
