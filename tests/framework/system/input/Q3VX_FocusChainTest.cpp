/*
 * Checks the ring that carries keyboard focus over buttons and input fields: Tab moves it, and
 * Enter or Space acts on what it surrounds. The fixture puts a screen on the stage, its helpers
 * add named buttons and fields, and keys enter through the display root as real input would.
 * Results are read back as names from the focus chain, as the down and up events recorded in
 * heard, or as the frame a button's clip shows. Where a test hides a dialog or moves a button
 * without a key press, it calls advance() before it reads the ring, to let the ring catch up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/display/ui/Q3VX_FocusRing.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/device/Application.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"

using frameworktest::makeClip;

namespace {

constexpr std::uint32_t TAB = Q3VX_KeyCodes::KEY_TAB;
constexpr std::uint32_t ENTER = Q3VX_KeyCodes::KEY_ENTER;
constexpr std::uint32_t SPACE = Q3VX_KeyCodes::KEY_SPACE;

// A screen on the background layer: buttons of 40 × 40 and input fields where the test puts them,
// every button's pointer events recorded by its name.
class Q3VX_FocusChainTest : public frameworktest::FrameworkTest {
protected:
    // The screen has to be on the stage before a test body runs, since button() and field() add
    // their objects to it.
    void SetUp() override {
        FrameworkTest::SetUp();
        attachMain();
        screen = std::make_shared<platform::DisplayContainer>();
        Q3VX_Stage::getInstance().addElement(screen, Q3VX_StageLayerTypes::BACKGROUND, true);
    }

    // Builds a clip with the three frames a button switches between and wraps it in a button
    // object. Only the clip is returned; the button itself is kept in buttons. Without a parent
    // the clip goes on the screen.
    std::shared_ptr<platform::Clip> button(const std::string& name, double x, double y,
                                           platform::DisplayContainer* parent = nullptr) {
        auto clip = makeClip({Q3VX_GenericButton::FRAME_MOUSE_NORMAL, Q3VX_GenericButton::FRAME_MOUSE_OVER,
                              Q3VX_GenericButton::FRAME_MOUSE_DOWN});
        clip->setName(name);
        clip->setPosition(x, y);
        (parent ? parent : screen.get())->addChild(clip);
        buttons.push_back(std::make_shared<Q3VX_GenericButton>(
            name, clip, [this](const std::string& kind, Q3VX_GenericButton* reporter) {
                // Other kinds of report are left out, so heard holds presses and releases only,
                // written like "ok:mouseDown".
                if (kind == Q3VX_GenericButton::MOUSE_DOWN || kind == Q3VX_GenericButton::MOUSE_UP)
                    heard.push_back(reporter->id() + ":" + kind);
            }));
        return clip;
    }

    std::shared_ptr<platform::TextField> field(const std::string& name, double x, double y) {
        auto made = std::make_shared<platform::TextField>();
        made->setName(name);
        // INPUT makes this a field that can be typed into, which is what lets Tab stop at it.
        made->setType(platform::TextFieldType::INPUT);
        made->setPosition(x, y);
        made->setWidth(200);
        made->setHeight(40);
        screen->addChild(made);
        return made;
    }

    // A whole keystroke, down and up with no time between. Tests that need the key held call
    // keyDown on the root themselves.
    void key(std::uint32_t code, bool shift = false) {
        root->keyDown(code, code, false, shift, false);
        root->keyUp(code, code, false, shift, false);
    }

    // An empty string stands for no ring, so whatever the ring may reach in a test needs a name.
    std::string current() const {
        auto object = chain().current();
        return object ? object->name() : "";
    }

    // The names the ring visits in `count` presses of Tab (Shift+Tab when `backwards`).
    std::vector<std::string> tabs(int count, bool backwards = false) {
        std::vector<std::string> visited;
        for (int i = 0; i < count; ++i) {
            // The name is read after each press, so the list starts with where the first Tab lands
            // and not with where the ring was before.
            key(TAB, backwards);
            visited.push_back(current());
        }
        return visited;
    }

    static Q3VX_FocusChain& chain() { return Q3VX_FocusChain::getInstance(); }

    std::shared_ptr<platform::DisplayContainer> screen;
    // Holds on to the button objects for the length of a test, as the helper hands out only their
    // clips.
    std::vector<std::shared_ptr<Q3VX_GenericButton>> buttons;
    std::vector<std::string> heard;
};

TEST_F(Q3VX_FocusChainTest, TabVisitsWhatCanBePressedInReadingOrderAndSkipsTheRest) {
    // Rows from the top, each from the left: a button 10 units lower is still on its row.
    button("c", 300, 100);
    button("b", 20, 110);
    button("a", 300, 20);
    field("tfField", 20, 200);
    button("disabled", 20, 300);
    // back() is the button created on the line before; another button added between the two lines
    // would be disabled instead.
    buttons.back()->setEnabled(false);
    button("hidden", 80, 300)->setVisible(false);
    button("faded", 140, 300)->setAlpha(0);
    // This x lies outside the stage, so the ring passes the button by although it is visible and
    // enabled.
    button("offStage", 700, 300);
    auto closed = std::make_shared<platform::DisplayContainer>();
    // The container lets no pointer through to its children, so the button in it cannot be clicked
    // and Tab must skip it too, whatever the button's own state.
    closed->setMouseChildren(false);
    screen->addChild(closed);
    button("inClosed", 200, 300, closed.get());
    button("d", 20, 400);

    EXPECT_EQ(current(), "") << "no ring before the first Tab";
    // "a" is highest at y 20. "c" at y 100 and "b" at y 110 count as one row, so x decides and "b"
    // at 20 comes before "c" at 300. The field at 200 and "d" at 400 follow, and the sixth press
    // wraps round to "a".
    EXPECT_EQ(tabs(6), (std::vector<std::string>{"a", "b", "c", "tfField", "d", "a"}));
    // The ring stands on "a" after the wrap, so going backwards wraps the other way, to "d", and
    // then reaches the field above it.
    EXPECT_EQ(tabs(2, true), (std::vector<std::string>{"d", "tfField"}));
    EXPECT_TRUE(heard.empty()) << "moving the ring presses nothing";
}

TEST_F(Q3VX_FocusChainTest, EnterAndSpacePressTheButtonAsAClickWouldUnlessTheKeyIsReserved) {
    auto clip = button("ok", 100, 100);
    key(ENTER);
    EXPECT_TRUE(heard.empty()) << "Enter presses nothing while no ring shows";

    key(TAB);
    root->keyDown(ENTER, ENTER, false, false, false);
    EXPECT_EQ(clip->currentLabel(), Q3VX_GenericButton::FRAME_MOUSE_DOWN) << "held down while the key is";
    root->keyDown(ENTER, ENTER, false, false, false);  // the key repeats
    root->keyUp(ENTER, ENTER, false, false, false);
    // One down and one up for two key-downs: the repeat of a held key must not count as a second
    // press.
    EXPECT_EQ(heard, (std::vector<std::string>{"ok:mouseDown", "ok:mouseUp"}));
    EXPECT_EQ(clip->currentLabel(), Q3VX_GenericButton::FRAME_MOUSE_NORMAL) << "the pointer is not on it";

    heard.clear();
    {
        // The key stays reserved as long as this object lives. The braces around it end the
        // reservation before Space is tried again.
        platform::Subscription counting = chain().reserveKey(SPACE);
        key(SPACE);
        EXPECT_TRUE(heard.empty()) << "a reserved Space stands for something else";
        key(ENTER);
        EXPECT_EQ(heard.size(), 2u) << "Enter still presses";
    }
    heard.clear();
    key(SPACE);
    EXPECT_EQ(heard, (std::vector<std::string>{"ok:mouseDown", "ok:mouseUp"}));

    heard.clear();
    // The third argument is the state of Ctrl; with it set, the ring leaves Enter alone.
    root->keyDown(ENTER, ENTER, true, false, false);
    EXPECT_TRUE(heard.empty()) << "Ctrl+Enter is not a press";
}

TEST_F(Q3VX_FocusChainTest, AHeldKeyIsLetGoWithoutAReleaseWhenTheRingMovesOrTheAppLosesTheKeyboard) {
    auto first = button("a", 20, 20);
    button("b", 20, 100);
    key(TAB);
    root->keyDown(ENTER, ENTER, false, false, false);
    // Tab arrives while Enter is still down on "a". The ring moves to "b", and "a" returns to its
    // normal frame without reporting mouseUp, so no click is made.
    key(TAB);
    EXPECT_EQ(first->currentLabel(), Q3VX_GenericButton::FRAME_MOUSE_NORMAL);
    // This release belongs to the press that was let go. It must not be taken as a release on "b",
    // where the ring is now.
    root->keyUp(ENTER, ENTER, false, false, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:mouseDown"})) << "the press was let go, not released";

    heard.clear();
    root->keyDown(ENTER, ENTER, false, false, false);
    // The key-up never arrives in this case. If the chain still believed Enter to be down, the
    // next key-down would pass for a repeat and the second "b:mouseDown" would be missing.
    platform::Application::instance().deactivate();
    key(ENTER);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:mouseDown", "b:mouseDown", "b:mouseUp"}))
        << "a key that came up elsewhere does not leave Enter stuck";
}

TEST_F(Q3VX_FocusChainTest, AFieldTakesTheKeyboardFromTabUnlessItOpensSomethingOnFocus) {
    auto typed = field("tfTyped", 20, 20);
    auto opening = field("tfOpening", 20, 100);
    // Marks the field as one that gets the focus only when pressed, so that passing over it with
    // Tab does not open anything. The mark is held by the returned object, which must be kept for
    // the whole test.
    platform::Subscription declared = chain().focusedOnPress(opening);
    int opened = 0;
    opening->addEventListener(platform::EventType::FOCUS_IN, [&opened](platform::Event&) { ++opened; });
    // Heard after every other listener of the root: what the ring took does not arrive.
    int enterSeen = 0;
    // The low priority of -1000 puts this listener behind the others. A key the ring has used up
    // is stopped before it gets here, so enterSeen counts only what the ring let through.
    root->addEventListener(
        platform::EventType::KEY_DOWN,
        [&enterSeen](platform::Event& event) {
            if (static_cast<platform::KeyEvent&>(event).keyCode == ENTER)
                ++enterSeen;
        },
        false, -1000);

    key(TAB);
    EXPECT_EQ(root->focus(), typed);
    key(ENTER);
    EXPECT_EQ(enterSeen, 1) << "Enter in the field being typed into is the field's own";

    // Leaving the first field takes the keyboard from it, but the second is only ringed: no object
    // has the focus and no FOCUS_IN is sent.
    key(TAB);
    EXPECT_EQ(current(), "tfOpening");
    EXPECT_EQ(root->focus(), nullptr) << "the keyboard goes with the ring";
    EXPECT_EQ(opened, 0);
    // Enter now stands for a press on the field, which gives it the focus. The ring uses the key
    // up, so enterSeen stays at 1.
    key(ENTER);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(root->focus(), opening);
    EXPECT_EQ(enterSeen, 1) << "that Enter was the ring's";
}

TEST_F(Q3VX_FocusChainTest, AVisibleScopeHoldsTheRingAndItComesBackWhenTheScopeCloses) {
    button("behind", 20, 20);
    button("alsoBehind", 20, 100);
    auto dialog = std::make_shared<platform::DisplayContainer>();
    Q3VX_Stage::getInstance().addElement(dialog, Q3VX_StageLayerTypes::INTERFACE, true);
    button("inDialog1", 20, 500, dialog.get());
    button("inDialog2", 20, 600, dialog.get());
    // Hidden before the scope is declared: a scope whose container is not visible must not hold
    // the ring, as the first two Tabs show.
    dialog->setVisible(false);
    platform::Subscription modal = chain().scope(dialog);

    EXPECT_EQ(tabs(2), (std::vector<std::string>{"behind", "alsoBehind"}));
    dialog->setVisible(true);
    // No key was pressed, so the ring learns of the dialog only as time moves on.
    advance(20);
    EXPECT_EQ(current(), "") << "what lies behind a dialog shows no ring";
    // The third press wraps round inside the dialog and never reaches the buttons behind it.
    EXPECT_EQ(tabs(3), (std::vector<std::string>{"inDialog1", "inDialog2", "inDialog1"}));
    dialog->setVisible(false);
    advance(20);
    // The place from before the dialog was kept, so the ring returns to it without a Tab.
    EXPECT_EQ(current(), "alsoBehind");

    modal.end();
    dialog->setVisible(true);
    // The dialog is visible again but no longer holds the ring. Tab simply goes on from
    // "alsoBehind" at y 100 to the next button down, at y 500.
    EXPECT_EQ(tabs(1), (std::vector<std::string>{"inDialog1"})) << "an ended scope holds nothing";
}

TEST_F(Q3VX_FocusChainTest, APointerPressHidesTheRingAndAScreenChangeForgetsIt) {
    button("a", 20, 20);
    button("b", 20, 100);
    tabs(2);
    // A spot with no button under it, so that only the pointer press itself can be what hides the
    // ring.
    root->pointerDown(600, 1000);
    root->pointerUp(600, 1000);
    EXPECT_EQ(current(), "");
    EXPECT_FALSE(chain().ring()->isShown());
    // The hidden ring was on "b", the last of two, so going on from there wraps to "a".
    EXPECT_EQ(tabs(1), (std::vector<std::string>{"a"})) << "Tab goes on from where the ring was";

    chain().reset();
    EXPECT_FALSE(chain().ring()->isShown());
    // The ring was on "a" before the reset. Had that place been kept, this Tab would have led to
    // "b".
    EXPECT_EQ(tabs(1), (std::vector<std::string>{"a"})) << "and starts again after a reset";
}

TEST_F(Q3VX_FocusChainTest, TheRingLiesOutsideTheButtonFollowsItAndDamagesOnlyWhereItWasAndIs) {
    auto first = button("a", 100, 100);
    auto second = button("b", 100, 400);
    advance(20);
    // Throws away the damage gathered while the scene was built, so later readings cover the ring
    // alone.
    root->takeDamage();

    key(TAB);
    const platform::Rect ring = chain().ring()->getBounds(root.get());
    // The distance from the button's edge to the ring's outer edge: the gap plus the thickness of
    // the line. It is added on both sides, hence 40 + 2 * out for a button of 40.
    const double out = Q3VX_FocusRing::GAP + Q3VX_FocusRing::LINE_WIDTH;
    EXPECT_NEAR(ring.x, 100 - out, 0.5);
    EXPECT_NEAR(ring.y, 100 - out, 0.5);
    EXPECT_NEAR(ring.width, 40 + 2 * out, 0.5);
    EXPECT_NEAR(ring.height, 40 + 2 * out, 0.5);

    advance(20);
    root->takeDamage();
    // Moving the ring from "a" to "b" must repaint both places, so the damage runs from just above
    // y 100 to just below y 440.
    key(TAB);
    const platform::Rect damage = root->takeDamage();
    EXPECT_LT(damage.y + damage.height, 400 + 40 + 2 * out) << "nothing below the new ring";
    EXPECT_GT(damage.y, 100 - 2 * out) << "nothing above the old one";
    EXPECT_LT(damage.width, 100) << "the ring's columns only";

    // Only the clip is moved, with no key and no call to the chain, and the ring has to be found
    // at the new place after one advance().
    second->setY(700);
    advance(20);
    EXPECT_NEAR(chain().ring()->getBounds(root.get()).y, 700 - out, 0.5);
    advance(20);
    // Clears what the move itself damaged; from here on a ring that redrew itself without need
    // would show up as fresh damage.
    root->takeDamage();
    advance(20);
    EXPECT_FALSE(root->hasDamage()) << "a ring that stays still costs nothing";
    (void)first;
}

}  // namespace
