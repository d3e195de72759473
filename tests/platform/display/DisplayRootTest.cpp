/*
 * Sends pointer, key, text and drag input into a 640 by 1136 display root and checks which objects
 * receive it, then checks what the root reports for redrawing. The fixture runs the scheduler on a
 * virtual clock, so click timing is exact, and gives the tests a shared log in which watched
 * objects record events in order of delivery. Damage accumulates until it is taken, so the damage
 * tests empty it before a step they want to measure on its own.
 */
#include "platform/display/DisplayRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestBox.h"
#include "platform/time/Scheduler.h"

using namespace platform;
using test::box;
using test::TestPanel;

namespace {

class DisplayRootTest : public ::testing::Test {
protected:
    // The root is a member and exists before this runs, so damage it may already hold is taken
    // here and each test sees only its own. The scheduler is a shared instance, which is why it is
    // reset both before and after a test.
    void SetUp() override {
        Scheduler::instance().reset();
        Scheduler::instance().useVirtualClock();
        root->takeDamage();
    }
    void TearDown() override { Scheduler::instance().reset(); }

    // Records "<event type>@<name of currentTarget>" for the given types on an object.
    void watch(DisplayObject& object, std::initializer_list<const char*> types) {
        for (const char* type : types) {
            // The lambda copies the pointer `type`, not the text, so the names passed in must
            // outlive the listener.
            object.addEventListener(type, [this, type](Event& e) {
                // The current target is the object whose listener runs, not where the event began,
                // so an event bubbling up from a child is logged under the watched parent. The
                // cast holds because listeners are added here to display objects only.
                auto* current = static_cast<DisplayObject*>(e.currentTarget());
                log.push_back(std::string(type) + "@" + current->name());
            });
        }
    }
    std::shared_ptr<TestPanel> panel(const std::string& name, Rect area) {
        auto p = std::make_shared<TestPanel>(area);
        p->setName(name);
        return p;
    }

    std::shared_ptr<DisplayRoot> root = std::make_shared<DisplayRoot>(640, 1136);
    std::vector<std::string> log;
};

}  // namespace

TEST_F(DisplayRootTest, PointerTargetFollowsTheFlags) {
    // layer (own pointer flag off) > button (panel 0..100) > shape child and a caption text-like panel
    auto layer = std::make_shared<DisplayContainer>();
    layer->setName("layer");
    // Turning off the layer's own flag must not block its children: `lower` and `button` below it
    // are still found, but the layer itself is not an answer.
    layer->setMouseEnabled(false);
    auto lower = panel("lower", {0, 0, 200, 200});
    auto button = panel("button", {0, 0, 100, 100});
    auto shape = box(10, 10, 20, 20);
    shape->setName("shape");
    auto caption = panel("caption", {50, 50, 40, 40});
    button->addChild(shape);
    // It covers 150..170, outside the button's 0..100 but over `lower`, so a hit at 155, 155 shows
    // that a plain drawing extends the area of its container.
    button->addChild(box(150, 150, 20, 20));  // a drawing beyond the button's own area
    button->addChild(caption);
    layer->addChild(lower);
    layer->addChild(button);
    root->addChild(layer);
    root->setName("root");

    struct Case {
        const char* what;
        std::function<void()> setup;
        double x, y;
        const char* expected;
    };
    const Case cases[] = {
        {"a plain drawing gives the press to its container", [] {}, 15, 15, "button"},
        {"also where only the drawing is", [] {}, 155, 155, "button"},
        {"an interactive child takes it", [] {}, 60, 60, "caption"},
        {"a child with its flag off is passed through", [&] { caption->setMouseEnabled(false); }, 60, 60,
         "button"},
        {"mouseChildren off keeps it at the container", [&] { button->setMouseChildren(false); }, 60, 60,
         "button"},
        {"both flags off: the object below gets it",
         [&] {
             button->setMouseChildren(false);
             button->setMouseEnabled(false);
         },
         15, 15, "lower"},
        {"hidden objects are not hit", [&] { button->setVisible(false); }, 15, 15, "lower"},
        {"nothing there: the root", [] {}, 500, 500, "root"},
        {"a mask cuts the hit area",
         [&] {
             // The mask covers 0..30, so the point 60, 60 is cut off for the button and its
             // caption alike, and the press falls through to `lower`.
             auto mask = box(0, 0, 30, 30);
             button->setMask(mask);
         },
         60, 60, "lower"},
    };
    for (const Case& tc : cases) {
        // Every flag and the mask go back to the base state first, so a row depends only on its
        // own setup and rows can be added or reordered.
        caption->setMouseEnabled(true);
        button->setMouseEnabled(true);
        button->setMouseChildren(true);
        button->setVisible(true);
        button->setMask(nullptr);
        tc.setup();
        auto target = root->hitTarget(tc.x, tc.y);
        ASSERT_TRUE(target) << tc.what;
        EXPECT_EQ(target->name(), tc.expected) << tc.what;
    }
    // A coordinate that is not a number finds nothing at all, unlike a point on empty ground,
    // which falls back to the root.
    EXPECT_EQ(root->hitTarget(std::nan(""), 0), nullptr);
}

TEST_F(DisplayRootTest, PressReleaseClickAndDoubleClick) {
    auto button = panel("button", {0, 0, 100, 100});
    auto other = panel("other", {200, 0, 100, 100});
    root->addChild(button);
    root->addChild(other);
    watch(*button, {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK, EventType::DOUBLE_CLICK});
    auto& clock = Scheduler::instance();

    root->pointerDown(10, 10);
    // The release is 10 pixels away from the press in both directions but on the same object,
    // which is enough for a click.
    root->pointerUp(20, 20);
    // The limit is inclusive: a second click after exactly this time is a double click, while one
    // millisecond more, as further down, makes two single clicks.
    clock.advance(DisplayRoot::DOUBLE_CLICK_MS);
    root->pointerDown(10, 10);
    root->pointerUp(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@button", "mouseUp@button", "click@button",
                                             "mouseDown@button", "mouseUp@button", "click@button",
                                             "doubleClick@button"}));
    log.clear();
    // Too slow, or released elsewhere: no double click, no click.
    clock.advance(1000);
    root->pointerDown(10, 10);
    root->pointerUp(10, 10);
    clock.advance(DisplayRoot::DOUBLE_CLICK_MS + 1);
    root->pointerDown(10, 10);
    root->pointerUp(10, 10);
    root->pointerDown(10, 10);
    // The pointer is over `other` now, so the button sees neither the release nor a click. Its log
    // ends with the bare mouseDown.
    root->pointerUp(250, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@button", "mouseUp@button", "click@button",
                                             "mouseDown@button", "mouseUp@button", "click@button",
                                             "mouseDown@button"}));
}

TEST_F(DisplayRootTest, HoverOverOutAndAnEventStoppedAtTheButton) {
    auto button = panel("button", {0, 0, 100, 100});
    auto inner = panel("inner", {10, 10, 20, 20});
    button->addChild(inner);
    root->addChild(button);
    root->setName("root");
    // The two pairs differ once the pointer enters `inner`: mouseOut and mouseOver bubble and are
    // logged again, while the roll events stay quiet because the pointer has not left the button
    // and its children.
    watch(*button, {EventType::MOUSE_OVER, EventType::MOUSE_OUT, EventType::ROLL_OVER, EventType::ROLL_OUT});
    int rootMoves = 0, rootWheel = 0;
    root->addEventListener(EventType::MOUSE_MOVE, [&](Event&) { ++rootMoves; });
    root->addEventListener(EventType::MOUSE_WHEEL,
                           [&](Event& e) { rootWheel = static_cast<PointerEvent&>(e).delta; });
    // This also catches moves over `inner`, since they bubble through the button before they could
    // reach the root.
    button->addEventListener(EventType::MOUSE_MOVE, [](Event& e) { e.stopPropagation(); });

    root->pointerMove(50, 50);    // onto the button
    root->pointerMove(55, 55);    // still on it: nothing new
    root->pointerMove(15, 15);    // onto inner: out of button (bubbling), over inner (bubbles to button)
    root->pointerMove(400, 400);  // off everything
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver@button", "mouseOver@button", "mouseOut@button",
                                             "mouseOver@button", "mouseOut@button", "rollOut@button"}));
    // Three moves landed on the button and were stopped there; one reached the root.
    EXPECT_EQ(rootMoves, 1);
    root->pointerWheel(400, 400, -3);
    // Nothing lies at 400, 400, so the root itself is the target, and the delta arrives with its
    // sign.
    EXPECT_EQ(rootWheel, -3);
}

TEST_F(DisplayRootTest, KeysGoToTheFocusOrTheRootAndFocusMoves) {
    auto field = panel("field", {0, 0, 100, 20});
    auto other = panel("other", {0, 100, 100, 20});
    root->addChild(field);
    root->addChild(other);
    root->setName("root");
    watch(*root, {EventType::KEY_DOWN, EventType::KEY_UP});
    watch(*field, {EventType::FOCUS_IN, EventType::FOCUS_OUT});
    unsigned code = 0;
    // Without a focus the root is the target of a key. With one, the event starts at the focused
    // object and bubbles up, so the root's listeners hear it in both cases.
    root->addEventListener(EventType::KEY_DOWN, [&](Event& e) { code = static_cast<KeyEvent&>(e).keyCode; });

    root->keyDown(67, 'c', true, false, false);
    EXPECT_EQ(code, 67u);
    ASSERT_TRUE(root->setFocus(field));
    root->keyDown(16, 0, false, true, false);
    root->keyUp(16, 0, false, false, false);
    ASSERT_TRUE(root->setFocus(other));
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown@root", "focusIn@field", "keyDown@root", "keyUp@root",
                                             "focusOut@field"}));
    // Not on this root: refused; a press elsewhere clears the focus; so does leaving the root.
    EXPECT_FALSE(root->setFocus(box(0, 0)));
    // A refused request must leave the earlier focus in place instead of clearing it.
    EXPECT_EQ(root->focus(), other);
    root->pointerDown(500, 500);
    EXPECT_EQ(root->focus(), nullptr);
    root->setFocus(field);
    root->removeChild(field.get());
    EXPECT_EQ(root->focus(), nullptr);
}

namespace {

// Stands in for an input text field: takes typing and wants the on-screen keyboard.
class Typist : public TestPanel {
public:
    Typist() : TestPanel({0, 0, 100, 20}) {}
    // This answer is what makes the root ask for the on-screen keyboard when the object gains the
    // focus; the plain panel in the test below does not trigger it.
    bool acceptsTextInput() const override { return true; }
    bool handleKeyDown(const KeyEvent& e) override {
        // Key codes go in brackets so that keys and text can be told apart in one string and their
        // order checked.
        typed += "[" + std::to_string(e.keyCode) + "]";
        return true;
    }
    bool handleTextInput(const std::string& utf8) override {
        typed += utf8;
        return true;
    }
    std::string typed;
};

// Keeps each keyboard request in order, so a repeated or missing request shows up as well as a
// wrong final state.
class FakeInput : public InputServices {
public:
    void showSoftKeyboard(bool visible) override { shown.push_back(visible); }
    std::string clipboardText() override { return {}; }
    void setClipboardText(const std::string&) override {}
    std::vector<bool> shown;
};

}  // namespace

TEST_F(DisplayRootTest, TypingReachesTheFocusedObjectUnlessPrevented) {
    FakeInput input;
    root->setInputServices(&input);
    auto field = std::make_shared<Typist>();
    auto plain = panel("plain", {0, 100, 100, 20});
    root->addChild(field);
    root->addChild(plain);
    root->textInput("ñ");  // no focus: the root gets it, nothing is typed
    ASSERT_TRUE(root->setFocus(field));
    root->textInput("¿qué?");
    root->keyDown(8, 0, false, false, false);
    bool block = true;
    // The focused object gets the text only after the listeners have run, so even one up at the
    // root can hold it back. That is why "x" is missing from the typed string.
    root->addEventListener(EventType::TEXT_INPUT, [&](Event& e) {
        if (block)
            e.preventDefault();
    });
    root->textInput("x");
    EXPECT_EQ(field->typed, "¿qué?[8]");
    root->setFocus(plain);
    root->setFocus(nullptr);
    // Gaining the focus shows the keyboard and moving on to `plain` hides it. Dropping the focus
    // from `plain` must not send a second hide.
    EXPECT_EQ(input.shown, (std::vector<bool>{true, false}));
    // `input` is a local and the root was given its plain address, so it is detached before it
    // goes out of scope; the root lives on in the fixture.
    root->setInputServices(nullptr);
}

TEST_F(DisplayRootTest, AddedToAndRemovedFromTheRoot) {
    auto holder = std::make_shared<DisplayContainer>();
    auto child = box(0, 0);
    holder->setName("holder");
    child->setName("child");
    holder->addChild(child);
    watch(*holder, {EventType::ADDED_TO_STAGE, EventType::REMOVED_FROM_STAGE});
    watch(*child, {EventType::ADDED_TO_STAGE, EventType::REMOVED_FROM_STAGE});
    EXPECT_FALSE(child->isOnRoot());
    root->addChild(holder);
    EXPECT_TRUE(child->isOnRoot());
    EXPECT_EQ(child->root(), root.get());
    root->removeChild(holder.get());
    EXPECT_FALSE(child->isOnRoot());
    // The parent is told before its child on the way in and on the way out.
    EXPECT_EQ(log, (std::vector<std::string>{"addedToStage@holder", "addedToStage@child",
                                             "removedFromStage@holder", "removedFromStage@child"}));
}

TEST_F(DisplayRootTest, DragKeepsTheOffsetWithinTheRectangle) {
    auto track = std::make_shared<DisplayContainer>();
    track->setPosition(100, 0);
    auto thumb = panel("thumb", {0, 0, 20, 20});
    thumb->setPosition(0, 50);
    track->addChild(thumb);
    root->addChild(track);
    Rect bounds{0, 0, 0, 200};   // a width of 0 holds x
    root->pointerDown(110, 60);  // 10, 10 inside the thumb
    // The offset of 10, 10 is kept in the track's coordinates. A pointer at 150, 100 is 50, 100 in
    // the track, giving 40, 90; x is then held at 0 and y stays 90. At 900 the result 890 is
    // limited to 200.
    ASSERT_TRUE(thumb->startDrag(false, &bounds));
    root->pointerMove(150, 100);
    EXPECT_EQ(thumb->x(), 0);
    EXPECT_EQ(thumb->y(), 90);
    root->pointerMove(150, 900);
    EXPECT_EQ(thumb->y(), 200);
    thumb->stopDrag();
    root->pointerMove(150, 100);
    EXPECT_EQ(thumb->y(), 200);

    Rect bad{0, std::nan(""), 1, 1};
    // Limits that are not finite are refused outright, so a drag cannot start with a range that no
    // position can be compared with.
    EXPECT_FALSE(thumb->startDrag(false, &bad));
    EXPECT_FALSE(box(0, 0)->startDrag());  // not on a root
    ASSERT_TRUE(thumb->startDrag(true));   // origin on the pointer, no limits
    // With the origin on the pointer there is no offset: 130, 40 less the track's x of 100 gives
    // 30, 40.
    root->pointerMove(130, 40);
    EXPECT_EQ(thumb->x(), 30);
    EXPECT_EQ(thumb->y(), 40);
    track->removeChild(thumb.get());  // leaving the root ends the drag
    EXPECT_EQ(root->dragged(), nullptr);
}

TEST_F(DisplayRootTest, DamageCoversTheOldAndTheNewArea) {
    auto group = std::make_shared<DisplayContainer>();
    auto leaf = box(0, 0, 10, 10);
    leaf->setPosition(100, 100);
    group->addChild(leaf);
    root->addChild(group);
    Rect added = root->takeDamage();
    EXPECT_TRUE(added.contains({105, 105}));
    EXPECT_FALSE(root->hasDamage());  // an unchanged tree has nothing to redraw

    // The leaf is 10 by 10, so the area to redraw has to hold both 100..110, to erase it, and
    // 300..310, to paint it.
    leaf->setX(300);
    Rect moved = root->takeDamage();
    EXPECT_TRUE(moved.contains({105, 105}));  // where it was
    EXPECT_TRUE(moved.contains({305, 105}));  // where it is
    EXPECT_FALSE(moved.contains({105, 300}));

    // Moving the parent moves the child's area too; a later change of the child starts from there.
    group->setY(500);
    // Takes the damage of the group's move, so what follows comes from the fade alone. The leaf is
    // now at 300, 600, and its old place at y 100 must not be reported again.
    root->takeDamage();
    leaf->setAlpha(0.5);
    Rect faded = root->takeDamage();
    EXPECT_TRUE(faded.contains({305, 605}));
    EXPECT_FALSE(faded.contains({305, 105}));

    leaf->setVisible(false);
    EXPECT_TRUE(root->takeDamage().contains({305, 605}));
    leaf->setX(0);  // hidden: nothing new to draw
    EXPECT_FALSE(root->takeDamage().contains({5, 605}));
    leaf->setVisible(true);
    // Showing the leaf damages the place it has now, x 0, though it was moved there while hidden.
    EXPECT_TRUE(root->takeDamage().contains({5, 605}));

    root->removeChild(group.get());
    // A removed object is no longer drawn, so the area it last covered has to be repainted,
    // including that of children inside a removed group.
    EXPECT_TRUE(root->takeDamage().contains({5, 605}));
    // Changes off the root damage nothing.
    leaf->setX(50);
    EXPECT_FALSE(root->hasDamage());
    EXPECT_TRUE(root->takeDamage().isEmpty());
}

TEST_F(DisplayRootTest, OnlyAPureTranslationOfAnObjectThatMovesByCopyIsKeptApartAsAMove) {
    auto strip = std::make_shared<DisplayContainer>();
    auto part = box(0, 0, 100, 20);
    strip->addChild(part);
    strip->setMovesByCopy(true);
    strip->setPosition(10, 50);
    auto other = box(0, 0, 10, 10);
    root->addChild(strip);
    root->addChild(other);
    // Moves are measured from the last take, so this fixes 10, 50 as the place where the strip was
    // drawn.
    root->takeDamageAndMove();

    strip->setX(7);
    EXPECT_TRUE(root->damage().contains({50, 60}));  // a take without moves counts it as damage
    DisplayRoot::DamageTake take = root->takeDamageAndMove();
    EXPECT_TRUE(take.areas.empty());
    ASSERT_TRUE(take.move.has_value());
    EXPECT_EQ(take.move->object.lock(), strip);
    EXPECT_EQ(take.move->shift, (Point{-3, 0}));
    // The strip is 100 wide, so it reached from 10 to 110 and now reaches from 7 to 107: 109 lies
    // only in the old area and 108 is already outside the new one.
    EXPECT_TRUE(take.move->before.contains({109, 60}));
    EXPECT_FALSE(take.move->now.contains({108, 60}));

    // Two moves before a take are one, from where it was drawn; another object's change is damage.
    strip->setX(6);
    // Reading the damage in between must neither use up the pending move nor split it. The shift
    // still runs from 7, 50 to 4, 52, which is -3, 2.
    root->damage();
    strip->setPosition(4, 52);
    other->setX(200);
    take = root->takeDamageAndMove();
    ASSERT_TRUE(take.move.has_value());
    EXPECT_EQ(take.move->shift, (Point{-3, 2}));
    EXPECT_FALSE(take.areas.empty());

    // Each of these alters the pixels themselves, so copying the old ones would show a stale
    // picture. Order matters: showing the strip is a change only because the entry before it hid
    // it.
    const std::function<void()> notMoves[] = {
        [&] { strip->setAlpha(0.5); },
        [&] { strip->setScaleX(2); },
        [&] { strip->setVisible(false); },
        [&] { strip->setVisible(true); },
        [&] { strip->graphics().drawRect(0, 0, 5, 5); },
    };
    for (const auto& change : notMoves) {
        change();
        // A shift of one pixel would be a move by itself; combined with the other change it has to
        // turn into ordinary damage.
        strip->setX(strip->x() + 1);
        take = root->takeDamageAndMove();
        EXPECT_FALSE(take.move.has_value());
        EXPECT_FALSE(take.areas.empty());
    }
    strip->setMovesByCopy(false);
    strip->setX(strip->x() + 1);
    EXPECT_FALSE(root->takeDamageAndMove().move.has_value());
}

TEST_F(DisplayRootTest, DrawingThatPaintsNothingDamagesNothing) {
    auto cover = std::make_shared<DisplayContainer>();
    // An alpha of 0 paints nothing, so adding this cover, which spans the whole root, must not
    // cause a full redraw.
    cover->graphics().beginFill(0, 0);
    cover->graphics().drawRect(0, 0, 640, 1136);
    root->takeDamage();
    root->addChild(cover);
    EXPECT_FALSE(root->hasDamage());
    cover->graphics().beginFill(0, 0.5);
    cover->graphics().drawRect(0, 0, 10, 10);
    EXPECT_TRUE(root->takeDamage().contains({5, 5}));
    root->removeChild(cover.get());
    EXPECT_TRUE(root->takeDamage().contains({5, 5}));
}

TEST_F(DisplayRootTest, AListenerMayRemoveAndDropItsTargetDuringAPress) {
    auto button = panel("button", {0, 0, 100, 100});
    button->setX(20);
    root->addChild(button);
    std::weak_ptr<DisplayObject> watcher = button;
    double localX = -1;
    // The listener drops both the tree's reference and the test's own. The root has to hold the
    // target while the event is delivered, or the object and this running lambda would be
    // destroyed in the middle of the call.
    button->addEventListener(EventType::MOUSE_DOWN, [&](Event& e) {
        localX = static_cast<PointerEvent&>(e).localX;  // in the listener's own coordinates
        root->removeChild(button.get());
        button.reset();
    });
    int clicks = 0;
    root->addEventListener(EventType::CLICK, [&](Event&) { ++clicks; });
    root->pointerDown(30, 10);
    EXPECT_EQ(localX, 10);
    // Once the press is over the root must hold no owning reference to the pressed object, or a
    // removed object would stay alive until the release.
    EXPECT_TRUE(watcher.expired());
    root->pointerMove(35, 10);
    root->pointerUp(30, 10);
    EXPECT_EQ(clicks, 0);  // pressed on the button, released on the root
}

TEST_F(DisplayRootTest, HoverIsCheckedAgainWhenTheTreeMovesUnderARestingPointer) {
    auto button = panel("button", {0, 0, 100, 100});
    root->addChild(button);
    watch(*button, {EventType::MOUSE_OVER, EventType::MOUSE_OUT});
    root->pointerMove(50, 50);
    button->setX(300);
    // The check uses the last pointer position, 50, 50, without a new move. The second call finds
    // the same state and must not send mouseOut again.
    root->refreshPointer();
    root->refreshPointer();
    button->setX(0);
    root->refreshPointer();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver@button", "mouseOut@button", "mouseOver@button"}));
}
