#include "app/ui/InputTextDialog.h"

#include <gtest/gtest.h>

#include "app/ui/RefusalNote.h"
#include "app/ui/UiTestSupport.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "platform/device/Application.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"

namespace {

// A screen beneath the dialog: an input field, and a button of the size of the whole design area
// that records what reaches it, so that any release that goes through is seen.
class InputTextDialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        _screen = std::make_shared<platform::DisplayContainer>();
        _screen->graphics().beginFill(0x1E1F24);
        _screen->graphics().drawRect(0, 0, 640, 1136);
        _screen->graphics().endFill();
        _field = std::make_shared<platform::TextField>();
        _field->setType(platform::TextFieldType::INPUT);
        _field->setName("tfPeso");
        _field->setPosition(100, 100);
        _field->setWidth(200);
        _field->setHeight(50);
        _screen->addChild(_field);
        auto clip = std::make_shared<platform::Clip>();
        clip->graphics().beginFill(0x2A2C33);
        clip->graphics().drawRect(0, 0, 640, 1136);
        clip->graphics().endFill();
        // Index 0 puts the clip behind the field added before it; on top, it would cover the field
        // completely.
        _screen->addChildAt(clip, 0);
        // The callback keeps the kind of each event in order of arrival. It captures the fixture,
        // so the button must not report after the fixture is gone.
        _beneath = std::make_shared<Q3VX_GenericButton>(
            "beneath", clip,
            [this](const std::string& kind, Q3VX_GenericButton*) { _reports.push_back(kind); });
        Q3VX_Stage::getInstance().addElement(_screen, Q3VX_StageLayerTypes::BACKGROUND, true);
    }

    // The text goes into the field first because the dialog copies it from there when it opens.
    // Advancing by the focus delay lets the caller type at once.
    InputTextDialog& open(const std::string& text,
                          const std::string& pattern = InputTextDialog::DEFAULT_RESTRICT,
                          int maxChars = InputTextDialog::DEFAULT_MAX_CHARS) {
        _field->setText(text);
        InputTextDialog& dialog = InputTextDialog::getInstance();
        dialog.openDialog(_field, "PESO", pattern, maxChars);
        _backend.advance(InputTextDialog::FOCUS_DELAY_MS);
        return dialog;
    }
    // Searches every report since the test began, as nothing clears them. A check that an event
    // did not arrive must therefore come before the step that lets one through.
    bool reached(const char* kind) const {
        return std::find(_reports.begin(), _reports.end(), kind) != _reports.end();
    }

    std::shared_ptr<platform::DisplayContainer> _screen;
    std::shared_ptr<platform::TextField> _field;
    std::shared_ptr<Q3VX_GenericButton> _beneath;
    std::vector<std::string> _reports;
};

TEST_F(InputTextDialogTest, OpensWithTheFieldsTextFocusesAfterHalfASecondAndSavesOnPress) {
    _field->setText("72");
    InputTextDialog& dialog = InputTextDialog::getInstance();
    EXPECT_EQ(dialog.clip()->parent(),
              Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::INTERFACE).get());
    EXPECT_FALSE(dialog.isVisible());
    dialog.openDialog(_field, "PESO", "0-9,.", 3);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.titleField()->text(), "PESO");
    EXPECT_EQ(dialog.inputField()->text(), "72");
    EXPECT_EQ(dialog.inputField()->restrict(), "0-9,.");
    EXPECT_EQ(dialog.inputField()->maxChars(), 3);

    // One millisecond short of the delay the input must not have the focus yet; the last
    // millisecond brings it, together with the soft keyboard.
    _backend.advance(InputTextDialog::FOCUS_DELAY_MS - 1);
    EXPECT_NE(_backend.root().focus(), dialog.inputField());
    _backend.advance(1);
    EXPECT_EQ(_backend.root().focus(), dialog.inputField());
    EXPECT_TRUE(_backend.memoryInput().softKeyboardVisible());

    // Nothing was typed, so saving writes the same 72 back. Closing must also give up the focus
    // and hide the soft keyboard.
    tap(*dialog.saveButtonClip());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(_field->text(), "72");
    EXPECT_EQ(_backend.root().focus(), nullptr);
    EXPECT_FALSE(_backend.memoryInput().softKeyboardVisible());
}

// One way of opening the dialog, the text typed into it and what must remain, both in the input
// and in the field after saving. The pointers own nothing, so their strings must outlive the
// tests.
struct TypingCase {
    const char* pattern;
    int maxChars;
    const char* typed;
    const char* saved;
};
// GoogleTest finds this by the argument's type and uses it in its messages; without it a case
// would be printed as raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.pattern << " / " << c.maxChars << " / " << c.typed;
}

class InputTextDialogTypingTest : public InputTextDialogTest,
                                  public ::testing::WithParamInterface<TypingCase> {};

// A refused character takes up no place in the length: "1a23" with a limit of 2 drops the "a" and
// still takes the "2", giving "12". Past the limit, further characters are dropped, so "72,5" with
// a limit of 3 stays "72,".
TEST_P(InputTextDialogTypingTest, TypingKeepsToThePatternAndTheLength) {
    const TypingCase& c = GetParam();
    InputTextDialog& dialog = open("", c.pattern, c.maxChars);
    _backend.typeText(c.typed);
    EXPECT_EQ(dialog.inputField()->text(), c.saved);
    tap(*dialog.saveButtonClip());
    EXPECT_EQ(_field->text(), c.saved);
}

// These are named constants because the cases below keep their c_str() pointers, which would
// dangle if the strings were temporaries.
const std::string FIFTY_ONE(51, 'a');
const std::string FIFTY(50, 'a');  // the e-mail dialog refuses a 51st

// A hyphen at the end of a pattern stands for itself, so "0-9.,-" takes a minus. Between two
// characters it makes a range, so ",-_" takes everything from comma to underscore, with slash,
// colon and brackets. The plus sign comes just before the comma in the character table and is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Calls, InputTextDialogTypingTest,
    ::testing::Values(TypingCase{"0-9,.", 3, "72,5", "72,"},     // the form's weight refuses a fourth
                      TypingCase{"0-9,.", 4, "7a5-.", "75."},    // digits, comma and point only
                      TypingCase{"0-9.,-", 4, "-7,5x", "-7,5"},  // the goal also takes a hyphen
                      TypingCase{"0-9", 2, "1a23", "12"},        // hours, minutes, seconds
                      TypingCase{"0-9", 4, "12345", "1234"},     // repetitions
                      TypingCase{"0-9A-Za-z@.,-_", 50, "ana maria+1_x-y@mail.es", "anamaria1_x-y@mail.es"},
                      TypingCase{"0-9A-Za-z@.,-_", 50, "a/b:c;<=>?[]^\\", "a/b:c;<=>?[]^\\"},  // "," to "_"
                      TypingCase{"0-9A-Za-z@.,-_", 50, "ñá!#$%&*()", ""},
                      TypingCase{"0-9A-Za-z@.,-_", 50, FIFTY_ONE.c_str(), FIFTY.c_str()}));

// A check refuses a text: the dialog stays open with the text as typed and the reason in place of
// the hint, copies nothing and tells nobody; typing again brings the hint back, and a text the
// check takes is saved by the button or by Enter alike.
TEST_F(InputTextDialogTest, ARefusedTextStaysInTheOpenDialogWithTheReason) {
    InputTextDialog& dialog = InputTextDialog::getInstance();
    const std::string hint = dialog.hintField()->text();
    const std::uint32_t hintColor = dialog.hintField()->textColor();
    for (bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "Enter" : "the button");
        _field->setText("5");
        std::vector<std::string> heard;
        dialog.openDialog(
            _field, "REPETICIONES", "0-9", 4, [&](const std::string& text) { heard.push_back(text); },
            [](const std::string& text) {
                return text == "0" || text.empty() ? std::string("ENTRE 1 Y 9") : "";
            });
        _backend.advance(InputTextDialog::FOCUS_DELAY_MS);
        _backend.pressKey(8);  // Backspace
        _backend.typeText("0");
        auto save = [&] { byEnter ? _backend.pressKey(13, 13) : tap(*dialog.saveButtonClip()); };
        save();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.inputField()->text(), "0");
        EXPECT_EQ(dialog.hintField()->text(), "ENTRE 1 Y 9");
        EXPECT_EQ(dialog.hintField()->textColor(), RefusalNote::REFUSED_COLOR);
        EXPECT_EQ(_field->text(), "5");
        EXPECT_TRUE(heard.empty());
        // The input keeps the keyboard: the answer is typed again at once.
        _backend.advance(TICK_MS);
        EXPECT_EQ(_backend.root().focus(), dialog.inputField());
        _backend.pressKey(8);
        EXPECT_EQ(dialog.hintField()->text(), hint);
        EXPECT_EQ(dialog.hintField()->textColor(), hintColor);
        _backend.typeText("7");
        save();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(_field->text(), "7");
        EXPECT_EQ(heard, std::vector<std::string>{"7"});
        _backend.advance(1000);
    }
    // The next opening starts with the hint and without the last check.
    dialog.openDialog(_field, "PESO");
    EXPECT_EQ(dialog.hintField()->text(), hint);
    _backend.advance(InputTextDialog::FOCUS_DELAY_MS);
    _backend.pressKey(8);
    _backend.pressKey(13, 13);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(_field->text(), "");
}

TEST_F(InputTextDialogTest, ProgramTextIsNotLimitedAndAnEmptiedInputEmptiesTheField) {
    InputTextDialog& dialog = open("12345", "0-9", 2);
    // The limit of 2 holds for typing, not for text the program sets, so all five characters stay.
    EXPECT_EQ(dialog.inputField()->text(), "12345");
    for (int i = 0; i < 5; ++i)
        _backend.pressKey(8);  // Backspace
    EXPECT_EQ(dialog.inputField()->text(), "");
    tap(*dialog.saveButtonClip());
    EXPECT_EQ(_field->text(), "");
}

TEST_F(InputTextDialogTest, NothingBeneathIsReachedWhileOpenOrByTheReleaseOfTheSavePress) {
    InputTextDialog& dialog = open("80");
    // Taps on the backdrop stay in the dialog.
    _backend.tap(320, 1000);
    _backend.tap(20, 20);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(_reports.empty());

    // The save press closes the dialog; its release, here or after a slide, lands on the guard.
    for (double dx : {0.0, 150.0}) {
        SCOPED_TRACE(dx);
        if (!dialog.isVisible())
            open("80");
        // The centre is taken while the dialog is still open, because the press closes it and the
        // release is placed from the same point.
        platform::Point p = centre(*dialog.saveButtonClip());
        _backend.pointerDown(p.x, p.y);
        // Saving acts on the press, so the release of the same gesture comes when the dialog is
        // already hidden. The guard stays up from the press to that release and keeps it from the
        // button beneath.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.isGuarding());
        _backend.pointerMove(p.x + dx, p.y);
        _backend.pointerUp(p.x + dx, p.y);
        EXPECT_FALSE(dialog.isGuarding());
        EXPECT_FALSE(reached(Q3VX_GenericButton::MOUSE_UP));
        EXPECT_FALSE(reached(Q3VX_GenericButton::MOUSE_DOWN));
    }
    // Afterwards the screen takes taps again.
    _backend.tap(320, 600);
    EXPECT_TRUE(reached(Q3VX_GenericButton::MOUSE_UP));
}

// Enter saves as the save button does, whether the input has the focus yet or not; the desktop's
// Escape closes without copying and goes no further; the device's Back key leaves the dialog open.
TEST_F(InputTextDialogTest, EnterSavesEscapeClosesAndNeitherLeavesTheScreen) {
    int backs = 0;
    platform::Application::instance().addEventListener(
        platform::EventType::KEY_DOWN, [&](platform::Event& e) {
            if (static_cast<platform::KeyEvent&>(e).keyCode == platform::Application::KEY_BACK)
                ++backs;
            e.preventDefault();
        });
    struct Case {
        std::int64_t after;  // ms from opening
        bool escape;
        const char* field;
    } cases[] = {{InputTextDialog::FOCUS_DELAY_MS, false, "81"},
                 {100, false, "81"},
                 {InputTextDialog::FOCUS_DELAY_MS, true, "80"},
                 {100, true, "80"}};
    InputTextDialog& dialog = InputTextDialog::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.after) + (c.escape ? " Escape" : " Enter"));
        _field->setText("80");
        dialog.openDialog(_field, "PESO", "0-9", 4);
        _backend.advance(c.after);
        dialog.inputField()->setText("81");
        if (c.escape)
            _backend.escapeKey();
        else
            _backend.pressKey(13, 13);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(_field->text(), c.field);
        EXPECT_EQ(_backend.root().focus(), nullptr);
        _backend.advance(InputTextDialog::FOCUS_DELAY_MS);
        EXPECT_EQ(_backend.root().focus(), nullptr) << "the pending focus step was cancelled";
    }
    EXPECT_EQ(backs, 0);

    // With the dialog closed, Escape is the device's Back key again; Back itself keeps it open.
    _backend.escapeKey();
    EXPECT_EQ(backs, 1);
    open("80");
    _backend.deviceKey(platform::Application::KEY_BACK);
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(InputTextDialogTest, TabKeepsTheFocusInTheDialog) {
    InputTextDialog& dialog = open("7");
    ASSERT_EQ(_backend.root().focus(), dialog.inputField());
    // Tab goes round the dialog's own input and save button, never to a field beneath.
    _backend.pressKey(9);
    EXPECT_EQ(Q3VX_FocusChain::getInstance().current(), dialog.saveButtonClip());
    _backend.pressKey(9, 0, false, true);
    EXPECT_EQ(_backend.root().focus(), dialog.inputField());
    // The text of a field reached by Tab is selected, so typing replaces it.
    _backend.typeText("5");
    EXPECT_EQ(dialog.inputField()->text(), "5");
}

TEST_F(InputTextDialogTest, SavingBeforeTheFocusStepCancelsIt) {
    _field->setText("5");
    InputTextDialog& dialog = InputTextDialog::getInstance();
    dialog.openDialog(_field, "REPETICIONES", "0-9", 4);
    // After 200 ms the focus step is still waiting. The 1000 ms after the save would let it run,
    // so the checks below hold only if closing cancelled it.
    _backend.advance(200);
    tap(*dialog.saveButtonClip());
    _backend.advance(1000);
    EXPECT_EQ(_backend.root().focus(), nullptr);
    EXPECT_FALSE(_backend.memoryInput().softKeyboardVisible());
    EXPECT_EQ(_field->text(), "5");
}

TEST_F(InputTextDialogTest, ReopeningReplacesTargetTitleAndLimitsAndAGoneFieldOnlyCloses) {
    InputTextDialog& dialog = open("70", "0-9,.", 4);
    auto other = std::make_shared<platform::TextField>();
    other->setText("ana@mail.es");
    // The dialog is opened again without closing it first. With pattern and length left out, the
    // defaults must replace the earlier "0-9,." and 4.
    dialog.openDialog(other, "EMAIL");
    EXPECT_EQ(dialog.titleField()->text(), "EMAIL");
    EXPECT_EQ(dialog.inputField()->restrict(), InputTextDialog::DEFAULT_RESTRICT);
    EXPECT_EQ(dialog.inputField()->maxChars(), InputTextDialog::DEFAULT_MAX_CHARS);
    _backend.advance(InputTextDialog::FOCUS_DELAY_MS);
    _backend.typeText("x");
    // The new target is gone before the save, so the typed x has nowhere to go, and it must not
    // fall back to the first field, which keeps its 70.
    other.reset();
    tap(*dialog.saveButtonClip());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(_field->text(), "70");
}

}  // namespace
