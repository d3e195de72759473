/*
 * Checks the stage singleton: how it builds its six layers, adds and removes elements, and lists
 * the elements that capture the pointer. The stage refuses every add and remove until it has been
 * initialised with a root. After that an element belongs to the layer whose id it was added with,
 * and the stacking follows the layer ids. Many refusals are told apart by their log lines, so the
 * tests check the origin and text of the message as well as the returned value.
 */
#include "framework/stage/Q3VX_Stage.h"

#include "framework/FrameworkTestSupport.h"
#include "framework/stage/Q3VX_StageContainer.h"
#include "framework/system/input/IMouseCapture.h"

using namespace frameworktest;

namespace {

// A capture element that is hit everywhere inside its rectangle.
class CaptureBox : public platform::DisplayContainer, public IMouseCapture {
public:
    void mouseMove(const platform::Point&) override {}
    void mouseDownStage(const platform::Point&) override {}
    void mouseUpStage(const platform::Point&) override {}
    void mouseDown() override {}
    void mouseUp() override {}
    void mouseOver() override {}
    void mouseOut() override {}
    void mouseWheel() override {}
    void doubleClick() override {}
    // Opaque at every point, so no position inside the bounds counts as a transparent gap.
    std::uint32_t getPixel32(const platform::Point&) override { return 0xFF000000; }
    platform::Rect getObjectBounds() override { return {0, 0, 10, 10}; }
    // The value is dropped and the getter below stays at 0; the only setting this class keeps is
    // useMouse.
    void setAlphaOpacity(std::uint32_t) override {}
    std::uint32_t getAlphaOpacity() override { return 0; }
    bool useMouse() const override { return _use; }
    void setUseMouse(bool value) override { _use = value; }

private:
    // Starts switched on, so a change made by adding the element to the stage can be seen.
    bool _use = true;
};

class StageTest : public FrameworkTest {
protected:
    // The fixture only fetches the singleton and doesn't initialise it; tests that need layers
    // call attachMain first.
    Q3VX_Stage& stage = Q3VX_Stage::getInstance();
};

TEST_F(StageTest, BeforeInitNothingCanBeAddedOrRemoved) {
    auto element = std::make_shared<platform::DisplayContainer>();
    EXPECT_FALSE(stage.addElement(element, 0));
    EXPECT_TRUE(logged("Q3VX_Stage::addElement", "stage is null"));
    EXPECT_FALSE(stage.removeElement(element));
    EXPECT_TRUE(logged("Q3VX_Stage::removeElement", "stage is null"));
    EXPECT_TRUE(stage.getMouseObjects().empty());

    // A second object can be built directly; the constructor only logs the misuse.
    Q3VX_Stage other;
    EXPECT_TRUE(
        logged("Q3VX_Stage::Q3VX_Stage", "Q3VX_Stage is a singleton class, use getInstance() instead"));
}

TEST_F(StageTest, SixLayersStackOnTheRootInIdOrder) {
    attachMain();
    ASSERT_EQ(main->numChildren(), 6);
    for (int id = 0; id < 6; ++id) {
        auto layer = std::dynamic_pointer_cast<Q3VX_Layer>(main->getChildAt(id));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer, stage.layer(id));
        // Layer 1 alone takes part in pointer capture, and none of the layers is itself a target
        // for pointer events.
        EXPECT_EQ(layer->mouseCaptureEnabled(), id == 1) << id;
        EXPECT_FALSE(layer->mouseEnabled());
    }
    EXPECT_EQ(stage.stageWidth(), 640);
    EXPECT_EQ(stage.stageHeight(), 1136);
    EXPECT_EQ(stage.realStage(), root.get());

    // A top layer stays above whatever is added to lower layers later.
    auto top = std::make_shared<platform::DisplayContainer>();
    auto low = std::make_shared<platform::DisplayContainer>();
    // The upper element is added first on purpose: its place comes from its layer, not from the
    // order of the calls.
    EXPECT_TRUE(stage.addElement(top, Q3VX_StageLayerTypes::SYSTEM));
    EXPECT_TRUE(stage.addElement(low, Q3VX_StageLayerTypes::BACKGROUND));
    EXPECT_EQ(top->parent(), stage.layer(5).get());
    EXPECT_EQ(low->parent(), stage.layer(0).get());
}

// Without a root each of the six layers fails separately with its own log line, and the stage goes
// on refusing elements afterwards.
TEST_F(StageTest, AnInitWithoutRootLogsOncePerLayer) {
    stage.initStage(nullptr, 640, 1136);
    auto count = std::count_if(Q3VX_Console::messages().begin(), Q3VX_Console::messages().end(),
                               [](const auto& m) { return m.origin() == "Q3VX_Stage::addLayer"; });
    EXPECT_EQ(count, 6);
    EXPECT_FALSE(stage.addElement(std::make_shared<platform::DisplayContainer>(), 0));
}

TEST_F(StageTest, AddingChecksTheLayerAndSetsThePointerFlags) {
    attachMain();
    auto element = std::make_shared<platform::DisplayContainer>();
    // Valid ids run from 0 to 5, so 6 is the first one past the end and -1 lies just below the
    // start. A refused element keeps no parent.
    for (std::int32_t id : {6, -1, 100}) {
        EXPECT_FALSE(stage.addElement(element, id)) << id;
        EXPECT_EQ(element->parent(), nullptr);
    }
    EXPECT_TRUE(logged("Q3VX_Stage::addElement", "layerId is out of range"));
    // The layer id is valid here, so the call gets as far as the layer, and the layer is what
    // reports the null element.
    EXPECT_FALSE(stage.addElement(nullptr, 0));
    EXPECT_TRUE(logged("Q3VX_Layer::addElement", "The element to be added can not be null"));

    // Pointer events off by default, for the element and its children; on when asked.
    auto child = std::make_shared<platform::Shape>();
    child->graphics().beginFill(0xFF0000);
    // The filled square covers the point (10, 10), so the hit tests below have something to find.
    child->graphics().drawRect(0, 0, 50, 50);
    element->addChild(child);
    ASSERT_TRUE(stage.addElement(element, 0));
    EXPECT_FALSE(element->mouseEnabled());
    EXPECT_FALSE(element->mouseChildren());
    auto target = root->hitTarget(10, 10);
    EXPECT_NE(target, element);
    EXPECT_NE(target, child);
    // Adding an element that is already on the stage moves it, here from layer 0 to layer 2.
    ASSERT_TRUE(stage.addElement(element, 2, true));
    EXPECT_EQ(element->parent(), stage.layer(2).get());
    // The point lies on the drawing of the child, but the hit is reported for the container around
    // it.
    EXPECT_EQ(root->hitTarget(10, 10), element);
}

// Given a valid layer id, removal fails without a log line when the element isn't a direct child
// of that layer. Without an id the stage looks for the layer itself and logs when it finds none.
TEST_F(StageTest, RemovingFindsTheLayerOrRefusesQuietly) {
    attachMain();
    auto element = std::make_shared<platform::DisplayContainer>();
    auto nested = std::make_shared<platform::DisplayContainer>();
    element->addChild(nested);
    stage.addElement(element, 3);

    std::size_t before = logCount();
    // Three quiet refusals: the wrong layer, an element nested one level deeper, and null. None of
    // them may change a parent.
    EXPECT_FALSE(stage.removeElement(element, 2));
    EXPECT_FALSE(stage.removeElement(nested, 3));
    EXPECT_FALSE(stage.removeElement(nullptr, 3));
    EXPECT_EQ(logCount(), before);
    EXPECT_EQ(element->parent(), stage.layer(3).get());
    EXPECT_EQ(nested->parent(), element.get());

    EXPECT_FALSE(stage.removeElement(element, 6));
    EXPECT_TRUE(logged("Q3VX_Stage::removeElement", "layerId is out of range"));
    EXPECT_FALSE(stage.removeElement(nested));
    EXPECT_TRUE(logged("Q3VX_Stage::removeElement", "the element doesn't exist"));

    EXPECT_TRUE(stage.removeElement(element));
    EXPECT_EQ(element->parent(), nullptr);
    // Called on the layer directly, null is logged, while the same null given to the stage with a
    // layer id stayed quiet above.
    EXPECT_FALSE(stage.layer(3)->removeElement(nullptr));
    EXPECT_TRUE(logged("Q3VX_Layer::removeElement", "The element to be removed can not be null"));
}

// The middle layer receives a, b, off and group in that order, so from the top the list reads
// grouped, b, a. off is left out because its flag stays off, and elsewhere because it is on
// another layer although its flag is on.
TEST_F(StageTest, TheCaptureListIsTopMostFirstAndOnlyFromTheMiddleLayer) {
    attachMain();
    EXPECT_TRUE(stage.getMouseObjects().empty());
    auto a = std::make_shared<CaptureBox>();
    auto b = std::make_shared<CaptureBox>();
    auto off = std::make_shared<CaptureBox>();
    auto elsewhere = std::make_shared<CaptureBox>();
    auto group = std::make_shared<Q3VX_StageContainer>();
    auto grouped = std::make_shared<CaptureBox>();
    group->addChild(grouped);
    stage.addElement(a, Q3VX_StageLayerTypes::MIDDLE);
    stage.addElement(b, Q3VX_StageLayerTypes::MIDDLE);
    stage.addElement(off, Q3VX_StageLayerTypes::MIDDLE);
    stage.addElement(elsewhere, Q3VX_StageLayerTypes::FOREGROUND);
    stage.addElement(group, Q3VX_StageLayerTypes::MIDDLE);
    // Adding switches useMouse off; the elements opt in again (the grouped one never left it).
    EXPECT_FALSE(a->useMouse());
    // Only the grouped box is listed: the flag was switched off on the elements passed to
    // addElement, not on the children inside them.
    EXPECT_TRUE(stage.getMouseObjects().size() == 1);
    a->setUseMouse(true);
    b->setUseMouse(true);
    elsewhere->setUseMouse(true);

    const auto& list = stage.getMouseObjects();
    // Ends the test on a wrong size, since the entries below are read by index.
    ASSERT_EQ(list.size(), 3u);
    // The box has two base classes, so both sides are compared as pointers to the capture
    // interface.
    EXPECT_EQ(list[0].get(), static_cast<IMouseCapture*>(grouped.get()));
    EXPECT_EQ(list[1].get(), static_cast<IMouseCapture*>(b.get()));
    EXPECT_EQ(list[2].get(), static_cast<IMouseCapture*>(a.get()));
}

}  // namespace
