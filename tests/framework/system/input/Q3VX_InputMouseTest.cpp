/*
 * Checks how pointer events turn into hover, press and stage notifications. Moves are only stored
 * when they arrive and handled at the next tick of the game loop, which finds the topmost element
 * under the pointer and makes it the focus. Presses and wheel turns are handled at once and go to
 * the focus, with a hit test only when there is none. The boxes and the receiver write to one
 * shared journal, so the tests can compare the order of calls across both.
 */
#include "framework/system/input/Q3VX_InputMouse.h"

#include "framework/FrameworkTestSupport.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/IMouseCapture.h"

using namespace frameworktest;

namespace {

std::vector<std::string> journal;

std::string at(const char* what, const platform::Point& p) {
    // Coordinates are cut to whole numbers, so 99.5 would be written as 99.
    return std::string(what) + "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
}

// A capture element with a rectangle, one alpha everywhere inside it and a threshold.
class CaptureBox : public platform::DisplayContainer, public IMouseCapture {
public:
    explicit CaptureBox(std::string name, platform::Rect bounds = {0, 0, 100, 100})
        : name(name), bounds(bounds) {}
    void mouseMove(const platform::Point&) override {}
    void mouseDownStage(const platform::Point&) override {}
    void mouseUpStage(const platform::Point&) override {}
    void mouseDown() override { note("down"); }
    void mouseUp() override { note("up"); }
    void mouseOver() override { note("over"); }
    void mouseOut() override { note("out"); }
    void mouseWheel() override { note("wheel"); }
    void doubleClick() override { note("doubleClick"); }
    // Puts the alpha in the top byte over a fixed colour: 128 gives 0x80123456.
    std::uint32_t getPixel32(const platform::Point&) override { return alpha << 24 | 0x123456; }
    platform::Rect getObjectBounds() override { return bounds; }
    void setAlphaOpacity(std::uint32_t value) override { threshold = value; }
    std::uint32_t getAlphaOpacity() override { return threshold; }
    bool useMouse() const override { return _use; }
    void setUseMouse(bool value) override { _use = value; }

    std::string name;
    platform::Rect bounds;
    std::uint32_t alpha = 255;
    std::uint32_t threshold = 0;

private:
    void note(const char* what) { journal.push_back(name + "." + what); }
    bool _use = true;
};

class Receiver : public IMouseMove, public IMouseStage {
public:
    void mouseMove(const platform::Point& p) override { journal.push_back(at("move", p)); }
    void mouseDownStage(const platform::Point& p) override { journal.push_back(at("stageDown", p)); }
    void mouseUpStage(const platform::Point& p) override { journal.push_back(at("stageUp", p)); }
};

class InputMouseTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        journal.clear();
        attachMain();
        mouse.suscribeMove(&receiver);
        mouse.suscribeStage(&receiver);
    }
    void TearDown() override {
        // The mouse object outlives each test and was given the address of a fixture member, so
        // both subscriptions must end before that member is destroyed.
        mouse.unsuscribeMove(&receiver);
        mouse.unsuscribeStage(&receiver);
        FrameworkTest::TearDown();
    }

    std::shared_ptr<CaptureBox> addBox(const std::string& name, platform::Rect bounds = {0, 0, 100, 100}) {
        auto box = std::make_shared<CaptureBox>(name, bounds);
        Q3VX_Stage::getInstance().addElement(box, Q3VX_StageLayerTypes::MIDDLE);
        box->setUseMouse(true);
        return box;
    }

    Q3VX_InputMouse& mouse = Q3VX_InputMouse::getInstance();
    Receiver receiver;
};

TEST_F(InputMouseTest, MovesAreCoalescedToOnePerTick) {
    auto box = addBox("box");
    root->pointerMove(300, 300);
    root->pointerMove(310, 300);
    // Only the last of the three positions is delivered, and not before the tick. The receiver
    // hears of the move first, then the box gets its over.
    root->pointerMove(20, 30);
    EXPECT_TRUE(journal.empty());
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"move(20,30)", "box.over"}));

    // Resting on the focus: nothing at all for many ticks.
    journal.clear();
    advance(16 * 20);
    EXPECT_TRUE(journal.empty());

    root->pointerMove(500, 500);
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"move(500,500)", "box.out"}));
}

TEST_F(InputMouseTest, HoverMovesBetweenElementsTopMostFirst) {
    auto low = addBox("low", {0, 0, 200, 200});
    // Added later, so it lies above low. (60,60) is inside both and goes to high, (150,150) is
    // inside low only, and (400,400) hits neither.
    auto high = addBox("high", {50, 50, 50, 50});
    root->pointerMove(60, 60);
    advance(16);
    root->pointerMove(150, 150);
    advance(16);
    root->pointerMove(400, 400);
    advance(16);
    // Moves are dropped from the journal to leave the hover calls, where the old focus gets its
    // out before the new one gets its over.
    std::erase_if(journal, [](const std::string& e) { return e.rfind("move", 0) == 0; });
    EXPECT_EQ(journal, (std::vector<std::string>{"high.over", "high.out", "low.over", "low.out"}));
}

TEST_F(InputMouseTest, PressesGoToTheFocusWithoutAHitTestAndToStageReceivers) {
    // Nothing hit, no focus: only the stage receivers hear of the press.
    root->pointerDown(300, 300);
    root->pointerUp(300, 300);
    EXPECT_EQ(journal, (std::vector<std::string>{"stageDown(300,300)", "stageUp(300,300)"}));
    advance(600);  // so that the next click is not a double click

    // No focus but a hit: the element becomes the focus first.
    auto box = addBox("box");
    journal.clear();
    // No move was ever ticked over the box, so the press does the hit test itself and sends over
    // before down. The stage receiver comes last.
    root->pointerDown(10, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"box.over", "box.down", "stageDown(10,10)"}));

    // The focus keeps the presses even where the pointer no longer is over it (moves not yet ticked).
    journal.clear();
    root->pointerMove(400, 400);
    // The move above still waits for a tick, so the box remains the focus and gets the release and
    // the wheel at (400,400). Only the release is passed to the stage receiver.
    root->pointerUp(400, 400);
    root->pointerWheel(400, 400, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"box.up", "stageUp(400,400)", "box.wheel"}));
}

TEST_F(InputMouseTest, DoubleClicksAndWheelTurnsNeverReachStageReceivers) {
    auto box = addBox("box");
    // Calls the handlers directly. The double click finds no focus and makes the box one, and the
    // wheel turn then uses that focus, so over appears once.
    mouse.onDoubleClick({10, 10});
    mouse.onMouseWheel({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"box.over", "box.doubleClick", "box.wheel"}));
}

TEST_F(InputMouseTest, HitTestUsesTheHalfOpenRectangleAndTheAlphaThreshold) {
    // A pixel counts when its alpha is at least the threshold: 128 against 128 hits, 127 does not.
    // The threshold 0x1FF still lets 255 through, as it does when only its low byte counts. The
    // rectangle includes its left and top edges but not the right and bottom ones, so 99.5 is
    // inside and 100 is outside.
    struct Case {
        platform::Point point;
        std::uint32_t alpha, threshold;
        bool hit;
    } cases[] = {
        {{10, 10}, 128, 128, true},  {{10, 10}, 127, 128, false},  {{10, 10}, 0, 0, true},
        {{10, 10}, 254, 255, false}, {{10, 10}, 255, 0x1FF, true}, {{100, 10}, 255, 0, false},
        {{10, 100}, 255, 0, false},  {{0, 0}, 255, 0, true},       {{99.5, 99.5}, 255, 0, true},
    };
    auto box = addBox("box");
    for (const auto& c : cases) {
        journal.clear();
        box->alpha = c.alpha;
        box->threshold = c.threshold;
        mouse.onMouseMove(c.point);
        // Calling update() does the work of a tick without running the loop.
        mouse.update();
        EXPECT_EQ(mouse.focusOver().get() == box.get(), c.hit)
            << c.point.x << "," << c.point.y << " " << c.alpha;
        // Moves off the box so that each case starts without a focus. Otherwise a hit could be
        // left over from the case before.
        mouse.onMouseMove({500, 500});
        mouse.update();
        EXPECT_EQ(mouse.focusOver(), nullptr);
    }
}

TEST_F(InputMouseTest, ARestingPointerNoticesAFocusThatLeftIt) {
    auto box = addBox("box");
    auto under = addBox("under", {0, 0, 300, 300});
    // Puts under at the bottom of the layer that holds both boxes. It was added last and would
    // otherwise cover box.
    Q3VX_Stage::getInstance().layer(1)->setChildIndex(under.get(), 0);
    root->pointerMove(20, 20);
    advance(16);
    journal.clear();
    // The pointer stays at (20,20) while the box moves to start at 200. The tick must test the
    // focus again without a new move, and so finds under.
    box->bounds = {200, 200, 10, 10};
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"box.out", "under.over"}));

    journal.clear();
    under->threshold = 255;
    // Alpha 10 is below the threshold of 255, so the element becomes transparent to the mouse and
    // nothing else lies below it.
    under->alpha = 10;
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"under.out"}));
    EXPECT_EQ(mouse.focusOver(), nullptr);
}

TEST_F(InputMouseTest, APausedLoopProcessesNoMovesButPressesStillArrive) {
    auto box = addBox("box");
    gameLoop->pause();
    root->pointerMove(10, 10);
    // The stored move is never handled because the paused loop does not tick. The press below
    // needs no tick and does its own hit test.
    advance(160);
    EXPECT_TRUE(journal.empty());
    root->pointerDown(10, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"box.over", "box.down", "stageDown(10,10)"}));
}

TEST_F(InputMouseTest, SubscriptionsRefuseEmptyAndDuplicateReceivers) {
    // SetUp has already subscribed this receiver, so a second attempt is refused.
    EXPECT_FALSE(mouse.suscribeMove(&receiver));
    EXPECT_FALSE(mouse.suscribeStage(nullptr));
    EXPECT_TRUE(mouse.unsuscribeMove(&receiver));
    EXPECT_FALSE(mouse.unsuscribeMove(&receiver));
    root->pointerMove(5, 5);
    advance(16);
    EXPECT_TRUE(journal.empty());
    // Restores what SetUp had arranged, so TearDown finds the receiver subscribed as in the other
    // tests.
    EXPECT_TRUE(mouse.suscribeMove(&receiver));
}

}  // namespace
