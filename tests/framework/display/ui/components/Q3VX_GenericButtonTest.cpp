/*
 * Sends pointer events to the display root and checks how the button answers through its clip's
 * frame, the recorded reports and the log. The fixture puts a 40 × 40 clip at 100,100, so 110,110
 * lands on it while 300,300 and 400,400 miss. Since the recorder notes the clip's label at the
 * moment of a report, the reports also show whether the look had changed by then. Pointer position
 * and recorded reports carry over between the steps of a test, so an over is reported only if the
 * pointer was outside before.
 */
#include "framework/display/ui/components/Q3VX_GenericButton.h"

#include <algorithm>

#include "framework/display/ui/components/Q3VX_ButtonVariantsFixture.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/IMouseStage.h"
#include "framework/system/input/Q3VX_InputMouse.h"

using namespace frameworktest;

namespace {

using B = Q3VX_GenericButton;

// The sequence ends with the pointer outside the clip, so a later move to 110,110 counts as a
// fresh over.
class GenericButtonTest : public ButtonVariantsTest {
protected:
    // Over, press, release and out, as the pointer does them.
    void overPressReleaseOut() {
        root->pointerMove(110, 110);
        root->pointerDown(110, 110);
        root->pointerUp(110, 110);
        root->pointerMove(300, 300);
    }
};

const std::vector<std::string> ALL_LOOKS = {"mouse_normal", "mouse_over", "mouse_down"};

TEST_F(GenericButtonTest, LooksFollowThePointerWhereTheClipHasThem) {
    struct Case {
        const char* name;
        std::vector<std::string> labels;
        int initial;
        // Frame numbers start at 1 and follow the order of the labels: with "mouse_down" first and
        // "mouse_normal" last, the steps give 2, 1, 2, 3. A look the clip lacks leaves the frame
        // as it was, so a clip with just an over look goes to 2 and stays there even after the
        // out.
        std::vector<int> framesAfterEachStep;  // over, down, up, out
    } cases[] = {
        {"all three looks", ALL_LOOKS, 1, {2, 3, 2, 1}},
        {"looks in another order", {"mouse_down", "mouse_over", "mouse_normal"}, 3, {2, 1, 2, 3}},
        {"only an over look", {"", "mouse_over"}, 1, {2, 2, 2, 2}},
        {"no labels", {"", ""}, 1, {1, 1, 1, 1}},
        {"labels differ in case", {"Mouse_Normal", "MOUSE_OVER", "mouse_Down"}, 1, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        auto clip = place(makeClip(c.labels));
        // Starting from frame 1 shows that construction itself selects the normal look: in the
        // second case the clip has moved to frame 3 before any pointer event.
        clip->gotoAndStop(1);
        std::size_t before = logCount();
        B button("b", clip, recorder());
        std::vector<int> frames;
        EXPECT_EQ(clip->currentFrame(), c.initial) << c.name;
        root->pointerMove(110, 110);
        frames.push_back(clip->currentFrame());
        root->pointerDown(110, 110);
        frames.push_back(clip->currentFrame());
        root->pointerUp(110, 110);
        frames.push_back(clip->currentFrame());
        root->pointerMove(300, 300);
        frames.push_back(clip->currentFrame());
        EXPECT_EQ(frames, c.framesAfterEachStep) << c.name;
        // A missing look is accepted silently, without a log entry.
        EXPECT_EQ(logCount(), before) << c.name;
        button.destroy();
        // The next case places its clip at the same spot, so this one has to leave the display
        // list first.
        artwork->removeChild(clip.get());
        advance(600);  // keeps the clicks of two cases apart
    }
}

TEST_F(GenericButtonTest, EveryPointerEventIsReportedAfterItsLook) {
    auto clip = place(makeClip(ALL_LOOKS));
    B button("go", clip, recorder());
    overPressReleaseOut();
    // The move that arrives on the button is reported too, after the over.
    EXPECT_EQ(reports, (std::vector<std::string>{"mouseOver@mouse_over", "mouseMove@mouse_over",
                                                 "mouseDown@mouse_down", "mouseUp@mouse_over",
                                                 "mouseOut@mouse_normal"}));
    // The callback receives the button itself, once for each of the five reports.
    EXPECT_EQ(std::count(reporters.begin(), reporters.end(), &button), 5);

    reports.clear();
    root->pointerMove(110, 110);
    root->pointerMove(120, 115);
    root->pointerWheel(120, 115, 1);
    // The second move starts inside the clip, so it adds no over, and the wheel leaves the look
    // unchanged.
    EXPECT_EQ(reports, (std::vector<std::string>{"mouseOver@mouse_over", "mouseMove@mouse_over",
                                                 "mouseMove@mouse_over", "mouseWheel@mouse_over"}));
    EXPECT_EQ(button.id(), "go");
}

// Counts the presses and releases that reach stage level. It is subscribed by address, so a test
// must unsubscribe it before the local object goes out of scope.
class StageReceiver : public IMouseStage {
public:
    void mouseDownStage(const platform::Point&) override { ++downs; }
    void mouseUpStage(const platform::Point&) override { ++ups; }
    int downs = 0, ups = 0;
};

TEST_F(GenericButtonTest, PressesAndReleasesStopAtTheButton) {
    auto clip = place(makeClip(ALL_LOOKS));
    B button("b", clip, recorder());
    int artworkHeard = 0;
    // The artwork is the clip's parent, so a press that bubbled past the button would be heard
    // here.
    artwork->addEventListener(platform::EventType::MOUSE_DOWN, [&](platform::Event&) { ++artworkHeard; });
    StageReceiver stage;
    Q3VX_InputMouse::getInstance().suscribeStage(&stage);

    root->pointerDown(110, 110);
    root->pointerUp(110, 110);
    EXPECT_EQ(artworkHeard, 0);
    EXPECT_EQ(stage.downs + stage.ups, 0);

    advance(600);
    // A press beside the button does reach the receiver, which proves that the zero counts above
    // come from the button and not from a dead subscription.
    root->pointerDown(400, 400);
    root->pointerUp(400, 400);
    EXPECT_EQ(stage.downs, 1);
    EXPECT_EQ(stage.ups, 1);
    Q3VX_InputMouse::getInstance().unsuscribeStage(&stage);
}

TEST_F(GenericButtonTest, AReleaseAfterAPressElsewhereIsNotAPress) {
    auto clip = place(makeClip(ALL_LOOKS));
    B button("b", clip, recorder());
    StageReceiver stage;
    Q3VX_InputMouse::getInstance().suscribeStage(&stage);
    // Counts the reports whose text begins with the release kind followed by "@"; rfind with
    // position 0 matches at the start only.
    auto releases = [&] {
        return std::count_if(reports.begin(), reports.end(), [](const std::string& report) {
            return report.rfind(std::string(B::MOUSE_UP) + "@", 0) == 0;
        });
    };

    // A drag that starts beside the button and ends on it: the stage that saw the press hears the
    // release too, and the button reports no release of its own.
    root->pointerDown(400, 400);
    root->pointerMove(110, 110);
    root->pointerUp(110, 110);
    EXPECT_EQ(releases(), 0);
    EXPECT_EQ(stage.ups, 1);
    // The look still follows the pointer: it rests on the clip, whoever the release belonged to.
    EXPECT_EQ(clip->currentLabel(), "mouse_over");

    // Pressed on the button, dragged off and back: still the button's press.
    advance(600);
    root->pointerDown(110, 110);
    root->pointerMove(400, 400);
    root->pointerMove(110, 110);
    root->pointerUp(110, 110);
    // The list was not cleared, so a total of 1 means the first drag added nothing and this one
    // added a single release.
    EXPECT_EQ(releases(), 1);
    Q3VX_InputMouse::getInstance().unsuscribeStage(&stage);
}

TEST_F(GenericButtonTest, DisabledOrHiddenButtonsReportNothing) {
    auto clip = place(makeClip(ALL_LOOKS));
    B button("b", clip, recorder());
    EXPECT_TRUE(button.enabled());
    EXPECT_FALSE(button.tabEnabled());
    EXPECT_TRUE(clip->buttonMode());

    // Set to a look other than the normal one, so that a frame change made by disabling or
    // enabling would show.
    clip->gotoAndStop("mouse_over");
    button.setEnabled(false);
    EXPECT_FALSE(button.enabled());
    EXPECT_DOUBLE_EQ(clip->alpha(), 0.5);
    EXPECT_EQ(clip->currentLabel(), "mouse_over");
    overPressReleaseOut();
    EXPECT_TRUE(reports.empty());

    // The new value is only stored. It reaches the clip at the next setEnabled(false), even though
    // the button is already disabled: alpha stays 0.5 here and becomes 0.2 after that call.
    button.setDisabledAlpha(0.2);
    EXPECT_DOUBLE_EQ(clip->alpha(), 0.5);
    button.setEnabled(false);
    EXPECT_DOUBLE_EQ(clip->alpha(), 0.2);
    button.setEnabled(true);
    EXPECT_DOUBLE_EQ(clip->alpha(), 1.0);
    EXPECT_EQ(clip->currentLabel(), "mouse_over");

    button.hide();
    advance(600);
    overPressReleaseOut();
    EXPECT_TRUE(reports.empty());
    button.show();
    // The pointer was left at 300,300, so the first move after show() brings an over as well as
    // the move.
    root->pointerMove(110, 110);
    EXPECT_EQ(reports, (std::vector<std::string>{"mouseOver@mouse_over", "mouseMove@mouse_over"}));
}

TEST_F(GenericButtonTest, WithoutACallbackTheLooksStillChange) {
    auto clip = place(makeClip(ALL_LOOKS));
    B button("b", clip);
    root->pointerMove(110, 110);
    root->pointerDown(110, 110);
    EXPECT_EQ(clip->currentLabel(), "mouse_down");
}

TEST_F(GenericButtonTest, ACallbackMayDestroyItsButton) {
    auto clip = place(makeClip(ALL_LOOKS));
    auto button = std::make_shared<B>("b", clip, nullptr);
    int calls = 0;
    // The lambda captures the shared pointer by reference, so at the time of a press it sees the
    // button that is reporting.
    button = std::make_shared<B>("b", clip, [&](const std::string& kind, B*) {
        ++calls;
        if (kind == B::MOUSE_DOWN) {
            button->destroy();
            // Drops the test's reference while the button is still inside its own report, so the
            // button must not rely on its members once the callback returns.
            button.reset();
        }
    });
    root->pointerMove(110, 110);
    root->pointerDown(110, 110);
    EXPECT_EQ(button, nullptr);
    root->pointerUp(110, 110);
    root->pointerMove(300, 300);
    EXPECT_EQ(calls, 3);  // over, move, down
    // The down look was set before the report, and with the button gone the release and the out no
    // longer change it.
    EXPECT_EQ(clip->currentLabel(), "mouse_down");
}

TEST_F(GenericButtonTest, ADestroyedButtonLeavesTheClipAlone) {
    auto clip = place(makeClip(ALL_LOOKS));
    B button("b", clip, recorder());
    root->pointerMove(110, 110);
    button.destroy();
    // Discards the over and the move from before destroy(), so that the list holds later reports
    // alone.
    reports.clear();
    root->pointerDown(110, 110);
    root->pointerMove(300, 300);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(clip->currentLabel(), "mouse_over");
    EXPECT_EQ(button.source(), nullptr);
    // Destroying the button releases its hold on the clip but leaves the clip in the artwork.
    EXPECT_EQ(clip->parent(), artwork.get());
    // Calls after destroy() must be harmless although there is no clip left to act on.
    button.setEnabled(false);
    button.show();
    button.setPosition({5, 5});
    EXPECT_FALSE(button.enabled());
}

TEST_F(GenericButtonTest, AButtonWithoutAClipIsLoggedAndInert) {
    B button("none", nullptr, recorder());
    EXPECT_TRUE(logged("Q3VX_GenericButton::prepareButton", "The source is null"));
    EXPECT_FALSE(button.enabled());
    // Enabling has no effect without a clip, so enabled() stays false, and hide() must cope with
    // the null source.
    button.setEnabled(true);
    button.hide();
    EXPECT_FALSE(button.enabled());
}

}  // namespace
