/*
 * Tests editing in an input TextField by sending text, keys and pointer events to a DisplayRoot,
 * just as a user's input would arrive. The fixture puts one input field on a root with a fake
 * clipboard and on-screen keyboard, and a virtual clock drives the caret's blinking. Input reaches
 * a field only while it has the focus, so most tests call focus() before they type. Indexes count
 * characters and not bytes, which the accented sample texts make visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"
#include "platform/display/Utf8.h"
#include "platform/time/Scheduler.h"

using platform::DisplayRoot;
using platform::Event;
using platform::EventType;
using platform::InputServices;
using platform::KeyEvent;
using platform::Rect;
using platform::Scheduler;
using platform::TextField;
using platform::TextFieldType;
using platform::TextFormat;

namespace {

constexpr unsigned BACKSPACE = 8, TAB = 9, ENTER = 13, END = 35, HOME = 36, LEFT = 37, UP = 38, RIGHT = 39,
                   DOWN = 40, DEL = 46, A = 65, C = 67, V = 86, X = 88;

// The clipboard is a plain string that the tests read and set directly, and keyboard keeps each
// show or hide request in order.
class FakeServices : public InputServices {
public:
    void showSoftKeyboard(bool visible) override { keyboard.push_back(visible); }
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }

    std::vector<bool> keyboard;
    std::string clipboard;
};

class TextFieldEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Switched on before the root and the field exist, so a caret timer started later runs on
        // the virtual clock.
        Scheduler::instance().useVirtualClock();
        root = std::make_shared<DisplayRoot>(640, 1136);
        root->setInputServices(&services);
        field = makeInput(10, 10);
    }
    void TearDown() override {
        // Releases the test's root before the scheduler is reset. The field is still held by its
        // own member and goes when the fixture is destroyed.
        root.reset();
        Scheduler::instance().reset();
    }

    // Makes a single-line input field of 300 by 30 at the given place and adds it to the root,
    // without focusing it.
    std::shared_ptr<TextField> makeInput(double x, double y) {
        auto tf = std::make_shared<TextField>();
        tf->setType(TextFieldType::INPUT);
        TextFormat format;
        format.size = 20;
        tf->setDefaultTextFormat(format);
        tf->setPosition(x, y);
        tf->setWidth(300);
        tf->setHeight(30);
        root->addChild(tf);
        return tf;
    }
    // A failed assertion leaves only this helper, not the test that called it.
    void focus() { ASSERT_TRUE(root->setFocus(field)); }
    // Goes through the root rather than the field, so typing without focus has no effect on the
    // field.
    void type(const std::string& text) { root->textInput(text); }
    void key(unsigned code, bool ctrl = false, bool shift = false) {
        root->keyDown(code, 0, ctrl, shift, false);
    }

    // Declared before the root and so destroyed after it, since the root has a plain pointer to
    // it.
    FakeServices services;
    std::shared_ptr<DisplayRoot> root;
    std::shared_ptr<TextField> field;
};

}  // namespace

TEST_F(TextFieldEditingTest, TypingInsertsWholeCharactersAtTheCaret) {
    focus();
    type("Ma");
    type("ñ");
    type("ana ¿sí?");
    EXPECT_EQ(field->text(), "Mañana ¿sí?");
    // Eleven characters, although the UTF-8 text has more bytes.
    EXPECT_EQ(field->caretIndex(), 11);
    key(HOME);
    type("¡");
    EXPECT_EQ(field->text(), "¡Mañana ¿sí?");
    // The caret stands after "¡" at 1, so three steps bring it to 4, just behind the "ñ".
    key(RIGHT);
    key(RIGHT);
    key(RIGHT);
    key(BACKSPACE);  // the "ñ", one character of two bytes
    EXPECT_EQ(field->text(), "¡Maana ¿sí?");
    // After the Backspace the caret is at 3, between the two a's, and Delete removes the one
    // behind it.
    key(DEL);
    EXPECT_EQ(field->text(), "¡Mana ¿sí?");
    key(END);
    key(DEL);  // nothing after the end
    // The text has 10 characters, so this step goes to 9, and Backspace then takes the "í" and
    // leaves the caret at 8.
    key(LEFT);
    key(BACKSPACE);
    EXPECT_EQ(field->text(), "¡Mana ¿s?");
    EXPECT_EQ(field->caretIndex(), 8);
    key(HOME);
    key(BACKSPACE);  // nothing before the start
    key(LEFT);
    EXPECT_EQ(field->text(), "¡Mana ¿s?");
    EXPECT_EQ(field->caretIndex(), 0);
}

TEST_F(TextFieldEditingTest, TextInputDropsBadBytesAndControlCharacters) {
    focus();
    // An invalid byte and the start of an unfinished sequence are dropped, not replaced by U+FFFD
    // as the HTML parser does.
    type("a\xff\xc3");
    // The explicit length keeps the zero byte in the string; without it the string would end after
    // b.
    type(std::string("b\0c", 3));
    type("\t\x7f\n");
    EXPECT_EQ(field->text(), "abc");
    // Dynamic fields take no typing.
    field->setType(TextFieldType::DYNAMIC);
    type("z");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(TextFieldEditingTest, EveryUserEditDispatchesChangeAndProgramEditsDoNot) {
    int changes = 0;
    field->addEventListener(EventType::CHANGE, [&](Event&) { ++changes; });
    field->setText("72");
    field->replaceSelectedText("x");
    EXPECT_EQ(changes, 0);
    focus();
    type("5");
    key(BACKSPACE);
    key(LEFT);  // moving is no edit
    // Typing and Backspace count once each.
    EXPECT_EQ(changes, 2);
}

// The limits of the app's dialogs; text set by the program is never limited.
TEST_F(TextFieldEditingTest, RestrictAndMaxCharsLimitOnlyTyping) {
    struct Case {
        const char* restrict;
        int maxChars;
        std::vector<const char*> typed;
        const char* expected;
    };
    // Empty restrict and a maxChars of 0 mean no limit. A hyphen at the end, or alone, stands for
    // itself. A reversed range such as 9-0 matches nothing, not even its own ends. In the fourth
    // pattern ",-_" is a range from the comma to the underscore, which is why "/" gets through
    // although it is not written there, while "+" and the space come before the comma and are
    // refused.
    const Case cases[] = {
        {"0-9,.", 3, {"7", "2", ",", "5"}, "72,"},
        {"0-9,.", 4, {"7", "a", "-", " ", "2", ".", "5", "9"}, "72.5"},
        {"0-9.,-", 4, {"-", "1", "x", ",", "5"}, "-1,5"},
        {"0-9A-Za-z@.,-_", 50, {"a", " ", "+", "_", "-", "@", "b", ".", "c", "ñ", "/"}, "a_-@b.c/"},
        {"0-9", 2, {"1", "2", "3"}, "12"},
        {"", 0, {"¿", "Qué", "?"}, "¿Qué?"},
        {"9-0", 0, {"0", "5", "9", "-"}, ""},
        {"-", 0, {"a", "-", "0"}, "-"},
    };
    for (const Case& c : cases) {
        field->setText("");
        field->setRestrict(c.restrict);
        field->setMaxChars(c.maxChars);
        // From the second case on the field already has the focus, and asking for it again must
        // still return true.
        focus();
        for (const char* piece : c.typed)
            type(piece);
        EXPECT_EQ(field->text(), c.expected) << c.restrict << " / " << c.maxChars;
    }
    // A longer or refused text from the program stays whole; typing then adds nothing.
    field->setRestrict("0-9");
    field->setMaxChars(2);
    field->setText("abc123");
    EXPECT_EQ(field->text(), "abc123");
    // The digit passes restrict, but the text already has six characters against a limit of two.
    type("4");
    EXPECT_EQ(field->text(), "abc123");
    // Replacing a selection counts the room it frees.
    field->setText("12");
    field->setSelection(1, 2);
    // The field is full with two characters, but the selected "2" makes way for the "9", so the
    // length stays within the limit.
    type("9");
    EXPECT_EQ(field->text(), "19");
    // A refused character leaves the selection alone.
    field->setSelection(0, 2);
    type("x");
    EXPECT_EQ(field->text(), "19");
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 2);
    EXPECT_EQ(field->maxChars(), 2);
    field->setMaxChars(-5);
    // A negative limit is stored as 0, which means no limit.
    EXPECT_EQ(field->maxChars(), 0);
}

TEST_F(TextFieldEditingTest, ShiftSelectsAndTypingReplacesTheSelection) {
    field->setText("pesado");
    focus();
    key(HOME);
    key(RIGHT, false, true);
    key(RIGHT, false, true);
    key(RIGHT, false, true);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 3);
    // Shift moves only the free end of the selection; the end where it began stays at 0.
    key(LEFT, false, true);
    EXPECT_EQ(field->selectionEndIndex(), 2);
    // Replaces the selected "pe" and keeps "sado".
    type("Me");
    EXPECT_EQ(field->text(), "Mesado");
    // Left without Shift collapses the selection to its start, Right to its end.
    field->setSelection(1, 4);
    key(LEFT);
    EXPECT_EQ(field->caretIndex(), 1);
    EXPECT_EQ(field->selectionEndIndex(), 1);
    field->setSelection(1, 4);
    key(RIGHT);
    EXPECT_EQ(field->caretIndex(), 4);
    // Shift+End, then Backspace deletes the selection only.
    key(HOME);
    key(RIGHT);
    // The caret is at 1, so this selects everything behind the first letter.
    key(END, false, true);
    key(BACKSPACE);
    EXPECT_EQ(field->text(), "M");
    key(A, true);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 1);
    key(DEL);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldEditingTest, CopyCutAndPasteGoThroughTheClipboard) {
    field->setText("uno dos");
    focus();
    field->setSelection(0, 3);
    key(C, true);
    EXPECT_EQ(services.clipboard, "uno");
    EXPECT_EQ(field->text(), "uno dos");
    field->setSelection(3, 7);
    key(X, true);
    EXPECT_EQ(services.clipboard, " dos");
    EXPECT_EQ(field->text(), "uno");
    key(HOME);
    key(V, true);
    // Home put the caret at 0, so the pasted " dos", with its leading space, lands before "uno".
    EXPECT_EQ(field->text(), " dosuno");
    // Pasting obeys restrict and maxChars, and a single-line field drops line breaks.
    field->setText("");
    field->setRestrict("0-9,");
    field->setMaxChars(5);
    services.clipboard = "7\r\n2,5 kg 1234";
    key(V, true);
    // The filter keeps 7, 2, comma, 5, 1, 2, 3, 4 in that order, and maxChars cuts this after
    // five. Refused characters do not use up room.
    EXPECT_EQ(field->text(), "72,51");
    // A password is never copied.
    field->setRestrict("");
    field->setMaxChars(0);
    field->setText("secreto");
    field->setDisplayAsPassword(true);
    // A known value shows whether copy or cut wrote anything. Cut must not delete the text either,
    // since it could not be pasted back.
    services.clipboard = "antes";
    key(A, true);
    key(C, true);
    key(X, true);
    EXPECT_EQ(services.clipboard, "antes");
    EXPECT_EQ(field->text(), "secreto");
}

TEST_F(TextFieldEditingTest, MultilineTakesEnterAndMovesBetweenLines) {
    // Sent before the field has the focus, so it goes to the root alone. The one after focus()
    // does reach the field, but a single-line field takes no line break.
    key(ENTER);
    focus();
    key(ENTER);
    EXPECT_EQ(field->text(), "");
    field->setMultiline(true);
    field->setHeight(200);
    type("abc");
    key(ENTER);
    type("defgh");
    EXPECT_EQ(field->text(), "abc\ndefgh");
    EXPECT_EQ(field->numLines(), 2);
    key(HOME);
    // Home goes to the start of the current line, just behind "abc" and its line break, and not to
    // the start of the text.
    EXPECT_EQ(field->caretIndex(), 4);
    key(UP);
    EXPECT_EQ(field->caretIndex(), 0);
    key(END);
    EXPECT_EQ(field->caretIndex(), 3);
    key(DOWN);
    // Down aims for the same horizontal place, not the same column. Letter widths differ, so the
    // caret may end up one character to either side of 7.
    EXPECT_GE(field->caretIndex(), 6);
    EXPECT_LE(field->caretIndex(), 8);
    // With ctrl, Home and End go to the ends of the whole text instead of the line.
    key(END, true);
    EXPECT_EQ(field->caretIndex(), 9);
    key(HOME, true);
    EXPECT_EQ(field->caretIndex(), 0);
}

TEST_F(TextFieldEditingTest, TypingScrollsToKeepTheCaretVisible) {
    field->setMultiline(true);
    field->setHeight(40);  // one line of 20-unit text
    focus();
    for (int i = 0; i < 4; ++i) {
        type("x");
        key(ENTER);
    }
    type("fin");
    // Four lines of "x" and the last one with "fin". Only one fits, so the last visible line must
    // be the fifth.
    EXPECT_EQ(field->numLines(), 5);
    EXPECT_EQ(field->bottomScrollV(), 5);
    key(HOME, true);
    EXPECT_EQ(field->scrollV(), 1);
    // A long single line scrolls sideways.
    auto line = makeInput(10, 100);
    line->setWidth(80);
    ASSERT_TRUE(root->setFocus(line));
    type("una línea bastante más larga que la caja");
    EXPECT_GT(line->scrollH(), 0);
    // The caret is at the end of the text, so the field has to be scrolled almost as far as it can
    // go.
    EXPECT_NEAR(line->scrollH(), line->maxScrollH(), 2);
    root->keyDown(HOME, 0, false, false, false);
    EXPECT_EQ(line->scrollH(), 0);
    // Text set while away: focusing shows the caret at its end.
    root->setFocus(nullptr);
    line->setText("otra línea bastante más larga que la caja");
    // Setting text from the program does not scroll an unfocused field; that waits until it gets
    // the focus.
    EXPECT_EQ(line->scrollH(), 0);
    ASSERT_TRUE(root->setFocus(line));
    EXPECT_NEAR(line->scrollH(), line->maxScrollH(), 2);
}

TEST_F(TextFieldEditingTest, APressFocusesAndPlacesTheCaretAndADragSelects) {
    field->setText("abcdefghij");
    // An average over the ten letters, so the positions below are approximate and stay away from
    // the middle of a letter, where the choice between its two sides would be close.
    double charWidth = field->textWidth() / 10;
    double y = 10 + 15;
    // The field's x, its inner margin, then 3.4 characters: the nearest gap between letters is the
    // one at 3. The move to 7.2 ends at 7 in the same way.
    root->pointerDown(10 + TextField::GUTTER + 3.4 * charWidth, y);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->caretIndex(), 3);
    root->pointerMove(10 + TextField::GUTTER + 7.2 * charWidth, y);
    root->pointerUp(10 + TextField::GUTTER + 7.2 * charWidth, y);
    EXPECT_EQ(field->selectionBeginIndex(), 3);
    EXPECT_EQ(field->selectionEndIndex(), 7);
    // A later move without the button does not select.
    root->pointerMove(10 + TextField::GUTTER + 9 * charWidth, y);
    EXPECT_EQ(field->selectionEndIndex(), 7);
    // Past the end of the text: the end.
    root->pointerDown(250, y);
    // Still inside the field, which reaches to 310, but to the right of its text.
    root->pointerUp(250, y);
    EXPECT_EQ(field->caretIndex(), 10);
    // A new press without Shift also drops the old selection, so both ends are at 10.
    EXPECT_EQ(field->selectionBeginIndex(), 10);
    // A press elsewhere takes the focus away.
    root->pointerDown(600, 1000);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(TextFieldEditingTest, FocusEventsAndTheOnScreenKeyboard) {
    std::vector<std::string> seen;
    field->addEventListener(EventType::FOCUS_IN, [&](Event&) { seen.push_back("in"); });
    field->addEventListener(EventType::FOCUS_OUT, [&](Event&) { seen.push_back("out"); });
    // The field's own handling does not show up as listeners.
    auto bare = std::make_shared<TextField>();
    // The built-in reactions to focus, pointer and keys must not be visible to code that asks
    // which listeners were added.
    EXPECT_FALSE(bare->hasEventListener(EventType::FOCUS_IN));
    EXPECT_FALSE(bare->hasEventListener(EventType::MOUSE_DOWN));
    EXPECT_FALSE(bare->hasEventListener(EventType::KEY_DOWN));

    focus();
    root->setFocus(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(services.keyboard, (std::vector<bool>{true, false}));
    // A dynamic field never asks for the keyboard.
    auto label = std::make_shared<TextField>();
    root->addChild(label);
    root->setFocus(label);
    // Still the two requests from before: focusing the label adds neither a show nor a hide.
    EXPECT_EQ(services.keyboard.size(), 2u);
}

TEST_F(TextFieldEditingTest, KeyDownEventsCarryKeyCodes) {
    std::vector<unsigned> codes;
    field->addEventListener(EventType::KEY_DOWN,
                            [&](Event& e) { codes.push_back(static_cast<KeyEvent&>(e).keyCode); });
    focus();
    key(ENTER);
    key(65);
    key(LEFT);
    // Enter changes nothing in a single-line field, yet its event is still delivered to listeners.
    EXPECT_EQ(codes, (std::vector<unsigned>{ENTER, 65, LEFT}));
}

TEST_F(TextFieldEditingTest, TabMovesTheFocusInTabOrder) {
    auto second = makeInput(10, 100);
    auto third = makeInput(10, 200);
    auto hidden = makeInput(10, 300);
    hidden->setVisible(false);
    auto label = std::make_shared<TextField>();
    // The label is not an input field and the hidden one is not visible, so Tab has to skip both.
    root->addChild(label);
    second->setText("dos");

    // Without tab indexes: tree order, wrapping around; the field reached is selected whole.
    focus();
    key(TAB);
    EXPECT_TRUE(second->hasFocus());
    // Reaching a field by Tab selects its whole text, so typing at once replaces it.
    EXPECT_EQ(second->selectionBeginIndex(), 0);
    EXPECT_EQ(second->selectionEndIndex(), 3);
    key(TAB);
    EXPECT_TRUE(third->hasFocus());
    key(TAB);
    EXPECT_TRUE(field->hasFocus());
    // Shift+Tab goes backwards, and from the first field that wraps around to the last.
    key(TAB, false, true);
    EXPECT_TRUE(third->hasFocus());

    // With tab indexes: only the fields that have one, by index.
    field->setTabIndex(2);
    third->setTabIndex(1);
    // A negative index means none, so second drops out as soon as the other fields have one. The
    // order is then third, field, and around again.
    second->setTabIndex(-1);
    root->setFocus(third);
    key(TAB);
    EXPECT_TRUE(field->hasFocus());
    key(TAB);
    EXPECT_TRUE(third->hasFocus());
    // tabEnabled off leaves a field out.
    field->setTabEnabled(false);
    key(TAB);
    // With field left out, third is the only stop, and Tab comes back to it.
    EXPECT_TRUE(third->hasFocus());
}

TEST_F(TextFieldEditingTest, CaretBlinksOnlyWhileFocusedAndInvalidatesOnlyTheField) {
    auto other = makeInput(10, 100);
    focus();
    // Clears the damage caused by adding and focusing the fields, so the later check sees that of
    // the blink alone.
    root->takeDamage();
    std::uint64_t version = field->version();
    std::uint64_t otherVersion = other->version();
    // Stops one millisecond short to show that nothing is redrawn early; the next single
    // millisecond completes the interval.
    Scheduler::instance().advance(TextField::CARET_BLINK_MS - 1);
    EXPECT_EQ(field->version(), version);
    Scheduler::instance().advance(1);
    EXPECT_GT(field->version(), version);
    Rect damage = root->takeDamage();
    EXPECT_FALSE(damage.isEmpty());
    // Taken in root coordinates, as the damage is. The margin of 2 allows for rounding outwards.
    Rect box = field->getBounds(root.get());
    EXPECT_GE(damage.x, box.x - 2);
    EXPECT_GE(damage.y, box.y - 2);
    EXPECT_LE(damage.right(), box.right() + 2);
    EXPECT_LE(damage.bottom(), box.bottom() + 2);
    EXPECT_EQ(other->version(), otherVersion);

    // Unfocused: no more blinking.
    root->setFocus(nullptr);
    version = field->version();
    Scheduler::instance().advance(5 * TextField::CARET_BLINK_MS);
    EXPECT_EQ(field->version(), version);

    // A field that goes away does not leave its timer behind.
    focus();
    root->removeChild(field.get());
    field.reset();
    // There is nothing to compare here: a timer left behind would fire during this advance and
    // call into a field that is no longer there.
    Scheduler::instance().advance(5 * TextField::CARET_BLINK_MS);
}

// Random typing, keys, pointer presses and clipboard contents (bytes included) under the
// sanitizers: the text stays valid UTF-8 within the limits, the caret and selection stay in range,
// and measuring and scrolling keep working.
TEST_F(TextFieldEditingTest, GeneratedEditingKeepsTheInvariants) {
    // The fixed seed repeats the same steps on each run, so a failing sequence can be reproduced.
    std::mt19937 random(777);
    const char* pieces[] = {"a",    "ñ", "¿", "€",    "😀",    " ",    "\n",
                            "\r\n", "-", "9", "\xff", "\xc3", "\x01", "xyz"};
    const unsigned keys[] = {BACKSPACE, DEL, LEFT, RIGHT, HOME, END, UP, DOWN, ENTER, A, C, V, X};
    const char* patterns[] = {"", "0-9", "a-zñ -", "9-0", "-", "0-9A-Za-z@.,-_"};
    for (int round = 0; round < 12; ++round) {
        // Emptied before the new limits are set: they apply to typing only, so text left from the
        // last round would stay and break the checks below.
        field->setText("");
        field->setMultiline(round % 2 == 0);
        field->setWordWrap(round % 3 == 0);
        field->setDisplayAsPassword(round % 5 == 0);
        field->setRestrict(patterns[round % std::size(patterns)]);
        // Rounds 0, 4 and 8 have no limit; the others allow 4 to 14 characters. The different
        // moduli in this block mix the settings in changing combinations.
        field->setMaxChars(round % 4 == 0 ? 0 : 3 + round);
        field->setHeight(round % 2 == 0 ? 60 : 30);
        focus();
        for (int step = 0; step < 300; ++step) {
            switch (random() % 4) {
                case 0:
                    type(pieces[random() % std::size(pieces)]);
                    break;
                case 1:
                    // Ctrl is set about a third of the time, which turns A, C, V and X into
                    // select, copy, paste and cut; Shift is set half of the time.
                    key(keys[random() % std::size(keys)], random() % 3 == 0, random() % 2 == 0);
                    break;
                case 2:
                    // Some of these points miss the field, which is 300 wide, and so take the
                    // focus away. Later steps then type into nothing until a press hits the field
                    // again.
                    root->pointerDown(10 + random() % 320, 10 + random() % 40);
                    root->pointerMove(10 + random() % 320, 10 + random() % 40);
                    root->pointerUp(10 + random() % 320, 10 + random() % 40);
                    break;
                default: {
                    std::string bytes(random() % 8, '\0');
                    for (char& b : bytes)
                        b = static_cast<char>(random());
                    // Only fills the clipboard, up to 7 arbitrary bytes and one piece. A later
                    // ctrl+V brings it into the field.
                    services.clipboard = bytes + pieces[random() % std::size(pieces)];
                    break;
                }
            }
            const std::string& text = field->text();
            ASSERT_EQ(platform::Utf8::decode(text, true).size(), static_cast<size_t>(field->length()));
            // Decoding replaces invalid bytes, so the text survives the round trip unchanged only
            // if it was valid UTF-8.
            ASSERT_EQ(platform::Utf8::encode(platform::Utf8::decode(text)), text);
            if (field->maxChars() > 0) {
                ASSERT_LE(field->length(), field->maxChars());
            }
            for (char32_t c : platform::Utf8::decode(text)) {
                // Whatever way a character came in, by typing or by pasting, it must pass restrict
                // and be no control character other than a line break.
                ASSERT_TRUE(field->allows(c) && c != 0xFFFD && (c >= 0x20 || c == U'\n'));
                ASSERT_TRUE(c != U'\n' || field->multiline());
            }
            ASSERT_GE(field->caretIndex(), 0);
            ASSERT_LE(field->caretIndex(), field->length());
            ASSERT_LE(field->selectionEndIndex(), field->length());
            // Vertical scrolling counts lines from 1, so even an empty field reports 1.
            ASSERT_GE(field->scrollV(), 1);
            ASSERT_LE(field->scrollV(), field->maxScrollV());
            ASSERT_LE(field->maxScrollV(), field->numLines());
        }
    }
}
