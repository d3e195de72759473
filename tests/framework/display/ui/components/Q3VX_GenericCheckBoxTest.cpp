/*
 * Checks that a check box adds a ticked state to the button and picks its look from that state and
 * the pointer. A press flips the state first, then shows the look and calls back, so a callback
 * can read the new state. Setting the state from code changes the look without a report.
 */
#include "framework/display/ui/components/Q3VX_GenericCheckBox.h"

#include "framework/display/ui/components/Q3VX_ButtonVariantsFixture.h"

using namespace frameworktest;

namespace {

const std::vector<std::string> OPTION_LOOKS = {"mouse_normal", "mouse_over", "mouse_checked",
                                               "mouse_checked_over"};

TEST_F(ButtonVariantsTest, CheckBoxTogglesOnEachPressAndTheCallbackReadsTheNewState) {
    auto clip = place(makeClip(OPTION_LOOKS));
    std::vector<bool> statesSeen;
    Q3VX_GenericCheckBox box("type", clip, "Log", [&](const std::string& kind, Q3VX_GenericButton* b) {
        reports.push_back(kind + "@" + b->source()->currentLabel());
        // The state is read at the press alone, once in each round. The cast holds because the box
        // passes itself to its callback.
        if (kind == Q3VX_GenericButton::MOUSE_DOWN)
            statesSeen.push_back(static_cast<Q3VX_GenericCheckBox*>(b)->checked());
    });
    EXPECT_FALSE(box.checked());
    EXPECT_EQ(clip->currentLabel(), "mouse_normal");
    EXPECT_EQ(box.value(), "Log");
    // The first round ticks the box: over, checked, checked over, checked. The second starts
    // ticked and unticks it: checked over, normal, over, normal. A press therefore shows the
    // resting look of the new state, since there is no separate pressed look.
    for (int i = 0; i < 2; ++i) {
        root->pointerMove(110, 110);
        root->pointerDown(110, 110);
        root->pointerUp(110, 110);
        root->pointerMove(400, 400);
    }
    EXPECT_EQ(statesSeen, (std::vector<bool>{true, false}));
    EXPECT_EQ(reports, (std::vector<std::string>{"mouseOver@mouse_over", "mouseMove@mouse_over",
                                                 "mouseDown@mouse_checked", "mouseUp@mouse_checked_over",
                                                 "mouseOut@mouse_checked", "mouseOver@mouse_checked_over",
                                                 "mouseMove@mouse_checked_over", "mouseDown@mouse_normal",
                                                 "mouseUp@mouse_over", "mouseOut@mouse_normal"}));
}

TEST_F(ButtonVariantsTest, TickingFromCodeReportsNothingAndDisablingShowsTheUntickedLook) {
    auto clip = place(makeClip(OPTION_LOOKS));
    Q3VX_GenericCheckBox box("type", clip, "Log", recorder());
    box.setChecked(true);
    EXPECT_EQ(clip->currentLabel(), "mouse_checked");
    EXPECT_TRUE(reports.empty());
    box.setEnabled(false);
    // Disabling changes the look but not the state: the clip shows mouse_normal at half alpha
    // while checked() stays true.
    EXPECT_EQ(clip->currentLabel(), "mouse_normal");
    EXPECT_DOUBLE_EQ(clip->alpha(), 0.5);
    EXPECT_TRUE(box.checked());
    // Enabling again keeps the unticked look until the next pointer event shows the ticked one.
    box.setEnabled(true);
    EXPECT_EQ(clip->currentLabel(), "mouse_normal");
    root->pointerMove(110, 110);
    EXPECT_EQ(clip->currentLabel(), "mouse_checked_over");
}

}  // namespace
