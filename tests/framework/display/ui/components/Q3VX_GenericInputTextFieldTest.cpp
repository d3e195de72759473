/*
 * Checks a wrapper that adds default text and a callback to an input field. Focus is moved between
 * two fields to cause focus-in and focus-out, and the callback runs before the wrapper changes the
 * text. While the default is on display, the wrapper's text() is empty although the field's is
 * not. A wrapper listens only if it has a field and a callback and the field has no listening
 * wrapper yet.
 */
#include "framework/display/ui/components/Q3VX_GenericInputTextField.h"

#include "framework/FrameworkTestSupport.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/display/TextField.h"

using namespace frameworktest;

namespace {

using F = Q3VX_GenericInputTextField;

class InputTextFieldTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        field = std::make_shared<platform::TextField>();
        field->setType(platform::TextFieldType::INPUT);
        field->setPosition(10, 10);
        root->addChild(field);
        // A second field gives the focus somewhere to go, so that the first one can lose it.
        other = std::make_shared<platform::TextField>();
        other->setType(platform::TextFieldType::INPUT);
        other->setPosition(10, 200);
        root->addChild(other);
    }

    F::Callback recorder() {
        // The text is read from the field itself at the time of the report, which shows whether
        // the callback ran before or after a change of default text.
        return
            [this](const std::string& kind, F* f) { reports.push_back(kind + "=" + f->textField()->text()); };
    }

    std::shared_ptr<platform::TextField> field, other;
    std::vector<std::string> reports;
};

TEST_F(InputTextFieldTest, DefaultTextLeavesOnFocusAndComesBackWhenLeftEmpty) {
    F input("cmd", field, recorder());
    input.setDefaultText("Escribe aquí");
    EXPECT_EQ(field->text(), "Escribe aquí");
    EXPECT_EQ(input.text(), "");
    input.setFocus();
    EXPECT_EQ(field->text(), "");
    // The field is left empty, so the callback sees an empty text and the default returns
    // afterwards.
    root->setFocus(other);
    EXPECT_EQ(field->text(), "Escribe aquí");
    // The callback runs first, so it still sees the default text on focus-in.
    EXPECT_EQ(reports, (std::vector<std::string>{"focusIn=Escribe aquí", "focusOut="}));
    input.setFocus();
    // Typed text counts as real content, so leaving the field does not bring the default back.
    root->textInput("hola");
    root->setFocus(other);
    EXPECT_EQ(field->text(), "hola");
    EXPECT_EQ(input.text(), "hola");
}

TEST_F(InputTextFieldTest, FocusLeavesTheTextAloneWithoutARealDefault) {
    // The first round sets no default at all and the second sets one of spaces, which does not
    // count as a default either.
    for (const char* blank : {"", "   "}) {
        F input("cmd", field, recorder());
        if (*blank)
            input.setDefaultText(blank);
        input.setText(blank);
        input.setFocus();
        root->setFocus(other);
        EXPECT_EQ(field->text(), blank) << "'" << blank << "'";
        // Both rounds wrap the same field, and a field that already has a listener is not listened
        // to again, so the first wrapper must let go.
        input.destroy();
    }
}

TEST_F(InputTextFieldTest, OnlyTheEnterKeyIsReported) {
    F input("cmd", field, recorder());
    input.setFocus();
    // Drops the focus-in report so that the list holds key reports alone.
    reports.clear();
    root->textInput("#help");
    // An ordinary key goes through the same field and must leave no report.
    root->keyDown(Q3VX_KeyCodes::KEY_A, 'a', false, false, false);
    root->keyDown(Q3VX_KeyCodes::KEY_ENTER, 0, false, false, false);
    EXPECT_EQ(reports, (std::vector<std::string>{"enterKey=#help"}));
    input.destroy();
    root->keyDown(Q3VX_KeyCodes::KEY_ENTER, 0, false, false, false);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(InputTextFieldTest, MissingPartsLeaveAnInertWrapper) {
    F noField("cmd", nullptr, recorder());
    EXPECT_TRUE(logged("Q3VX_GenericInputTextField::Q3VX_GenericInputTextField", "TextField is null"));
    // Without a field the getters return fixed values, -1 and an empty string.
    EXPECT_EQ(noField.maxChars(), -1);
    EXPECT_EQ(noField.restrict(), "");
    F noCallback("cmd", field, nullptr);
    EXPECT_TRUE(logged("Q3VX_GenericInputTextField::Q3VX_GenericInputTextField", "Callback is null"));
    // A missing callback disables the wrapper even though the field exists: the text is not set
    // and no focus listener is added.
    noCallback.setText("x");
    noCallback.setFocus();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->hasEventListener(platform::EventType::FOCUS_IN));
}

TEST_F(InputTextFieldTest, PassesLimitsThroughAndListensOnlyWhereNobodyElseDoes) {
    F first("a", field, recorder());
    // Finds the field already listened to, so it adds no listener and its callback stays silent,
    // but it can still read and set the field's limits.
    F second("b", field, [this](const std::string& kind, F*) { reports.push_back("second " + kind); });
    first.setRestrict("0-9");
    first.setMaxChars(3);
    first.setTabIndex(2);
    EXPECT_EQ(field->restrict(), "0-9");
    EXPECT_EQ(second.maxChars(), 3);
    EXPECT_EQ(field->tabIndex(), 2);
    first.setFocus();
    // The letter is dropped before the limit of 3 is counted: 12a345 becomes 12345 and is cut to
    // 123. Cutting first would have left 12.
    root->textInput("12a345");
    EXPECT_EQ(field->text(), "123");
    // A single entry without the "second" prefix shows that the first wrapper alone heard the
    // focus.
    EXPECT_EQ(reports, (std::vector<std::string>{"focusIn="}));
}

}  // namespace
