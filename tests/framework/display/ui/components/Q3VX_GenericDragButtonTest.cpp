/*
 * Checks a button that moves its clip while pressed. The clip follows the pointer at once, keeping
 * the distance from its origin at the press and staying within optional bounds. A move on the clip
 * is reported immediately, but one off the clip is reported at the next tick, so those tests
 * advance the clock by 17. A release anywhere ends the drag, and so does destroying the button.
 */
#include "framework/display/ui/components/Q3VX_GenericDragButton.h"

#include "framework/display/ui/components/Q3VX_ButtonVariantsFixture.h"

using namespace frameworktest;

namespace {

using D = Q3VX_GenericDragButton;
const std::vector<std::string> LOOKS = {"mouse_normal", "mouse_over", "mouse_down"};

TEST_F(ButtonVariantsTest, DragReleasedOffTheClipReportsDownDragUpAndEndsTheDrag) {
    auto clip = place(makeClip(LOOKS));
    // A vertical track: the pointer can leave the clip sideways.
    D button("thumb", clip, platform::Rect{100, 100, 0, 200}, recorder());
    root->pointerMove(110, 110);
    // Pressing 10,10 inside the clip fixes the offset for the whole drag. The pointer at y 130
    // puts the clip at 120, and y 150 puts it at 140, while the zero width of the bounds holds x
    // at 100.
    root->pointerDown(110, 110);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(reports.back(), "mouseDown@mouse_down");
    reports.clear();
    root->pointerMove(112, 130);  // on the clip: reported at once
    EXPECT_DOUBLE_EQ(clip->y(), 120);
    root->pointerMove(400, 150);  // off the clip: reported by the tick's stage-wide move
    advance(17);
    EXPECT_DOUBLE_EQ(clip->x(), 100);
    EXPECT_DOUBLE_EQ(clip->y(), 140);
    // The pointer is far to the right of the clip here, yet the release must still be reported and
    // end the drag. The look stays normal because the pointer is not over the clip.
    root->pointerUp(400, 150);
    // Leaving the clip is an ordinary pointer-out; the drag goes on.
    EXPECT_EQ(reports, (std::vector<std::string>{"onDrag@mouse_down", "mouseOut@mouse_normal",
                                                 "onDrag@mouse_normal", "mouseUp@mouse_normal"}));
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(root->dragged(), nullptr);
    // The drag is over: further moves neither move the clip nor report.
    reports.clear();
    // This point is off the clip, which now covers y 140 to 180, so not even an over is due.
    root->pointerMove(110, 300);
    advance(17);
    EXPECT_DOUBLE_EQ(clip->y(), 140);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ButtonVariantsTest, BoundsConfineTheDragAndAZeroWidthAllowsOnlyVerticalMoves) {
    // The bounds limit the clip's position, not its edges, after the 10,10 offset is taken off. In
    // the first case 400,210 gives 390,200, and x is held at 100. In the third, y 890 is cut to 50
    // + 300 = 350. In the box, 490,30 becomes 200,30.
    struct Case {
        const char* name;
        platform::Rect bounds;
        platform::Point pointer;
        platform::Point expected;
    } cases[] = {
        {"zero width, inside the height", {100, 50, 0, 300}, {400, 210}, {100, 200}},
        {"zero width, above the top", {100, 50, 0, 300}, {-50, 0}, {100, 50}},
        {"zero width, below the bottom", {100, 50, 0, 300}, {110, 900}, {100, 350}},
        {"a box", {0, 0, 200, 200}, {500, 40}, {200, 30}},
    };
    for (const auto& c : cases) {
        auto clip = place(makeClip(LOOKS));
        D button("thumb", clip, c.bounds, recorder());
        root->pointerMove(110, 110);
        root->pointerDown(110, 110);
        root->pointerMove(c.pointer.x, c.pointer.y);
        EXPECT_DOUBLE_EQ(clip->x(), c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(clip->y(), c.expected.y) << c.name;
        // The drag must end here even where the pointer is off the clip, or the press would carry
        // over into the next case.
        root->pointerUp(c.pointer.x, c.pointer.y);
        EXPECT_FALSE(button.isPressed()) << c.name;
        button.destroy();
        artwork->removeChild(clip.get());
    }
}

TEST_F(ButtonVariantsTest, MovesWhileNotPressedNeverReportADrag) {
    auto clip = place(makeClip(LOOKS));
    // With no bounds given, nothing but the missing press can keep the clip from being dragged.
    D button("thumb", clip, std::nullopt, recorder());
    root->pointerMove(110, 110);
    root->pointerMove(120, 112);
    // Gives the stage-wide move its chance to report, on the clip here and off it below. Neither
    // tick may add an onDrag.
    advance(17);
    root->pointerMove(500, 500);
    advance(17);
    EXPECT_EQ(reports, (std::vector<std::string>{"mouseOver@mouse_over", "mouseMove@mouse_over",
                                                 "mouseMove@mouse_over", "mouseOut@mouse_normal"}));
}

TEST_F(ButtonVariantsTest, DestroyedDragButtonHearsNothingFromThePointerInput) {
    auto clip = place(makeClip(LOOKS));
    auto button = std::make_unique<D>("thumb", clip, std::nullopt, recorder());
    root->pointerMove(110, 110);
    root->pointerDown(110, 110);
    // The clip is still on the stage and the pointer is still down, so the moves and the release
    // that follow would show up as reports if the button were still subscribed.
    button.reset();  // destroyed while pressed: the input must not reach it
    root->pointerMove(300, 300);
    advance(17);
    root->pointerUp(300, 300);
    EXPECT_EQ(reports.back(), "mouseDown@mouse_down");
    // Destruction also has to end the drag, or the stage would keep moving the clip.
    EXPECT_EQ(root->dragged(), nullptr);
}

}  // namespace
