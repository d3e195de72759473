/*
 * Checks that a caption stays right while the clip changes looks. Moving to another frame can
 * replace the text field with a new instance, so the button has to find the field by name again
 * and give it the caption and its mouse setting. The clips built here cover both designs, a field
 * for each frame and one field shared by the frames. Clips without a field must still work as
 * buttons.
 */
#include "framework/display/ui/components/Q3VX_GenericButtonWithText.h"

#include "framework/display/ui/components/Q3VX_ButtonVariantsFixture.h"
#include "framework/display/ui/components/Q3VX_GenericCheckBoxWithText.h"
#include "platform/display/TextField.h"

using namespace frameworktest;

namespace {

// A clip whose every labelled frame holds its own "tfText" instance, over a 40 × 40 face.
std::shared_ptr<platform::Clip> captionedClip(const std::vector<std::string>& labels, bool oneField) {
    // Each label becomes one frame, in the order given.
    auto timeline = std::make_shared<platform::Timeline>();
    for (const auto& label : labels) {
        platform::Timeline::Frame frame;
        frame.labels.push_back(label);
        platform::Timeline::Placement face;
        // The same key in each frame keeps one face instance alive across frame changes.
        face.key = "face";
        face.create = [] {
            auto shape = std::make_shared<platform::Shape>();
            shape->graphics().beginFill(0x2A2C33);
            shape->graphics().drawRect(0, 0, 40, 40);
            return shape;
        };
        platform::Timeline::Placement caption;
        // The key decides whether the field survives a frame change. A shared key "caption" keeps
        // one instance, while keys such as "captionmouse_over" differ by frame and make the clip
        // create a new field. The name is "tfText" in both designs, so a lookup by name works
        // either way.
        caption.key = oneField ? "caption" : "caption" + label;
        caption.name = "tfText";
        caption.create = [] { return std::make_shared<platform::TextField>(); };
        frame.placements = {face, caption};
        timeline->frames.push_back(frame);
    }
    return std::make_shared<platform::Clip>(timeline);
}

const std::vector<std::string> LOOKS = {"mouse_normal", "mouse_over", "mouse_down"};

TEST_F(ButtonVariantsTest, CaptionSurvivesEveryLookWhenEachFrameHasItsOwnField) {
    auto clip = place(captionedClip(LOOKS, false));
    // The caption is given as markup, and the plain text "Show" is what both the field and text()
    // return.
    Q3VX_GenericButtonWithText button("show", clip, "<b>Show</b>", recorder());
    auto field = clip->getChildAs<platform::TextField>("tfText");
    EXPECT_EQ(field->text(), "Show");
    EXPECT_FALSE(field->mouseEnabled());
    root->pointerMove(110, 110);
    root->pointerDown(110, 110);
    EXPECT_EQ(clip->currentLabel(), "mouse_down");
    // The field must be fetched again, since the pointer held from the normal frame is no longer
    // the one on display.
    auto downField = clip->getChildAs<platform::TextField>("tfText");
    EXPECT_NE(downField, field);  // another instance, given the caption
    EXPECT_EQ(downField->text(), "Show");
    EXPECT_FALSE(downField->mouseEnabled());
    root->pointerUp(110, 110);
    root->pointerMove(400, 400);
    EXPECT_EQ(clip->getChildAs<platform::TextField>("tfText")->text(), "Show");
    EXPECT_EQ(button.text(), "Show");
    // Replaces the stored caption as well as the text on display.
    button.setText("Hide");
    EXPECT_EQ(clip->getChildAs<platform::TextField>("tfText")->text(), "Hide");
}

TEST_F(ButtonVariantsTest, TextVariantsWithoutCaptionFieldLogOnceAndStillReport) {
    auto plain = place(makeClip(LOOKS));
    // Counting log entries from here shows that the constructor logs the missing field exactly
    // once.
    std::size_t before = logCount();
    Q3VX_GenericButtonWithText button("show", plain, "Show", recorder());
    EXPECT_TRUE(
        logged("Q3VX_GenericButtonWithText::Q3VX_GenericButtonWithText", " The button textfield is null"));
    EXPECT_EQ(logCount(), before + 1);
    root->pointerMove(110, 110);
    root->pointerDown(110, 110);
    EXPECT_EQ(logCount(), before + 1);  // look changes do not look for the field again
    EXPECT_EQ(reports.back(), "mouseDown@mouse_down");
    button.destroy();

    auto other = makeClip({"mouse_normal", "mouse_over", "mouse_checked", "mouse_checked_over"});
    // This clip is never placed on the stage, because the messages come from the constructor and
    // from setText(), not from pointer input.
    Q3VX_GenericCheckBoxWithText box("type", other, "Log", "log");
    EXPECT_TRUE(logged("Q3VX_GenericCheckBoxWithText::Q3VX_GenericCheckBoxWithText",
                       " The button textfield is null"));
    // Unlike a look change, setting the text needs the field, so its absence is logged under the
    // setter's own name.
    box.setText("x");
    EXPECT_TRUE(logged("Q3VX_GenericCheckBoxWithText::text", " The button textfield is null"));
}

TEST_F(ButtonVariantsTest, CheckBoxWithTextKeepsItsOneFieldAcrossLooks) {
    auto clip =
        place(captionedClip({"mouse_normal", "mouse_over", "mouse_checked", "mouse_checked_over"}, true));
    // The caption and the value are separate arguments: the markup is removed from the first, and
    // the second comes back as given.
    Q3VX_GenericCheckBoxWithText box("type", clip, "Net <i>Input</i>", "Net Input", recorder());
    auto field = clip->getChildAs<platform::TextField>("tfText");
    EXPECT_EQ(box.text(), "Net Input");
    EXPECT_EQ(box.value(), "Net Input");
    root->pointerMove(110, 110);
    root->pointerDown(110, 110);
    EXPECT_TRUE(box.checked());
    // The look has gone from normal to over to checked, yet the shared key has kept the same
    // instance.
    EXPECT_EQ(clip->getChildAs<platform::TextField>("tfText"), field);
    EXPECT_EQ(field->text(), "Net Input");
}

}  // namespace
