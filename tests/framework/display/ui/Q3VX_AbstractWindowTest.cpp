/*
 * Builds windows around a hand-made clip and drives them with simulated pointer input or direct
 * calls. The window is the object that joins and leaves a stage layer, while position and dragging
 * act on the clip inside it, so the tests read the place from source() and visibility from
 * parent(). Controls are found in the clip by name, and a clip without them still gives a usable
 * window.
 */
#include "framework/display/ui/Q3VX_AbstractWindow.h"

#include "framework/FrameworkTestSupport.h"
#include "framework/display/ui/Q3VX_SimpleWindow.h"
#include "framework/display/ui/Q3VX_SystemWindow.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"

using namespace frameworktest;

namespace {

// A 300 × 200 panel with a close button at its top right and a drag handle along its top.
std::shared_ptr<platform::Clip> windowClip(bool withClose = true, bool withDrag = true) {
    // The panel goes in first, so the drag handle and then the close button lie above it and
    // receive the pointer where they overlap it.
    auto clip = std::make_shared<platform::Clip>();
    auto panel = std::make_shared<platform::Shape>();
    panel->graphics().beginFill(0x2A2C33);
    panel->graphics().drawRect(0, 0, 300, 200);
    clip->addChild(panel);
    if (withDrag) {
        auto drag = makeClip({"mouse_normal", "mouse_over", "mouse_down"});
        drag->setName("btnDrag");
        drag->setScaleX(5);  // 200 × 40
        clip->addChild(drag);
    }
    if (withClose) {
        auto close = makeClip({"mouse_normal"});
        close->setName("btnClose");
        close->setPosition(250, 0);
        clip->addChild(close);
    }
    return clip;
}

class WindowTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        attachMain();
    }
    std::shared_ptr<Q3VX_Layer> layer(std::uint32_t id) { return Q3VX_Stage::getInstance().layer(id); }
};

TEST_F(WindowTest, CloseHidesAtThePressAndShowingAgainKeepsTheDraggedPlace) {
    auto window = Q3VX_AbstractWindow::build<Q3VX_SimpleWindow>("log", windowClip());
    window->setPosition(100, 100);
    window->show();
    EXPECT_EQ(window->parent(), layer(Q3VX_StageLayerTypes::INTERFACE).get());
    // Drag by the handle: the clip moves by the pointer's movement, the window stays at 0,0.
    root->pointerMove(120, 110);
    // The handle covers 100 to 300 by 100 to 140 on the stage, so this press lands on it. Moving
    // from 120,110 to 170,140 adds 50,30 to the clip's 100,100, which gives 150,130. The move
    // after the release must add nothing.
    root->pointerDown(120, 110);
    root->pointerMove(170, 140);
    root->pointerUp(170, 140);
    root->pointerMove(200, 300);
    EXPECT_DOUBLE_EQ(window->source()->x(), 150);
    EXPECT_DOUBLE_EQ(window->source()->y(), 130);
    EXPECT_DOUBLE_EQ(window->x(), 0);
    // The close button at 250,0 of the clip.
    root->pointerMove(410, 140);
    // With the clip at 150,130 the close button covers 400 to 440 by 130 to 170. The parent is
    // checked before the release because the press alone hides the window.
    root->pointerDown(410, 140);
    EXPECT_EQ(window->parent(), nullptr);
    root->pointerUp(410, 140);
    window->show();
    EXPECT_DOUBLE_EQ(window->source()->x(), 150);
    EXPECT_TRUE(window->mouseEnabled());
    EXPECT_TRUE(window->mouseChildren());
}

TEST_F(WindowTest, SystemWindowsStayAboveInterfaceWindowsAndShowingAgainRaises) {
    auto system = Q3VX_AbstractWindow::build<Q3VX_SystemWindow>("console", windowClip());
    auto first = Q3VX_AbstractWindow::build<Q3VX_SimpleWindow>("a", windowClip());
    auto second = Q3VX_AbstractWindow::build<Q3VX_SimpleWindow>("b", windowClip());
    system->show();
    first->show();
    second->show();
    // Showing a window that is already on its layer moves it to the top: first goes from index 0
    // to 1 and second drops to 0.
    first->show();
    auto interface = layer(Q3VX_StageLayerTypes::INTERFACE);
    EXPECT_EQ(system->parent(), layer(Q3VX_StageLayerTypes::SYSTEM).get());
    EXPECT_EQ(interface->getChildIndex(first.get()), 1);
    EXPECT_EQ(interface->getChildIndex(second.get()), 0);
    // A press where all three overlap reaches the system window's clip.
    EXPECT_TRUE(system->contains(root->hitTarget(150, 150).get()));
    system->hide();
    system->hide();  // not shown: nothing happens
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_EQ(first->parent(), interface.get());
}

TEST_F(WindowTest, MissingPartsGiveWindowsWithFewerControls) {
    std::size_t before = logCount();
    auto bare = Q3VX_AbstractWindow::build<Q3VX_SystemWindow>("bare", windowClip(false, false));
    EXPECT_EQ(bare->btnClose(), nullptr);
    EXPECT_EQ(bare->btnDrag(), nullptr);
    // A clip without the named controls is a valid design and logs nothing, unlike the null source
    // below.
    EXPECT_EQ(logCount(), before);
    auto empty = Q3VX_AbstractWindow::build<Q3VX_SystemWindow>("empty", nullptr);
    EXPECT_TRUE(logged("Q3VX_AbstractWindow::Q3VX_AbstractWindow", "The source is null"));
    EXPECT_EQ(empty->numChildren(), 0);
    // With no clip to move or drag, both calls must simply return.
    empty->setPosition(5, 5);
    empty->dragWindow();
}

TEST_F(WindowTest, DestroyHidesAndSilencesTheControls) {
    auto window = Q3VX_AbstractWindow::build<Q3VX_SystemWindow>("w", windowClip());
    window->show();
    // Fetched before destroy() so that the button's own state can be checked afterwards: it must
    // have let go of its clip.
    auto close = window->btnClose();
    window->destroy();
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_EQ(close->source(), nullptr);
}

}  // namespace
