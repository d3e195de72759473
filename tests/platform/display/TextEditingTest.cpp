/*
 * Checks how a key code plus the Ctrl state becomes an editing command, and how typed text is
 * reduced to characters a field can hold.
 */
#include "platform/display/TextEditing.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Command = TextEditing::Command;

TEST(TextEditingTest, CtrlLettersAreClipboardCommandsAndOtherKeysKeepTheirMeaningWithCtrl) {
    const struct {
        unsigned key;
        bool ctrl;
        Command expected;
    } cases[] = {
        {65, true, Command::SELECT_ALL},
        {65, false, Command::NONE},
        {67, true, Command::COPY},
        {88, true, Command::CUT},
        {86, true, Command::PASTE},
        {86, false, Command::NONE},
        {36, true, Command::LINE_START},
        {35, false, Command::LINE_END},
        {8, false, Command::DELETE_BACKWARD},
        {46, true, Command::DELETE_FORWARD},
        {13, false, Command::NEW_LINE},
        {9, false, Command::TAB},
        {38, false, Command::LINE_UP},
        {40, false, Command::LINE_DOWN},
        {90, true, Command::NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextEditing::command(c.key, c.ctrl), c.expected) << c.key << (c.ctrl ? " with Ctrl" : "");
}

TEST(TextEditingTest, TypedTextKeepsLineBreaksOnlyWhereLinesAreAllowed) {
    // CR LF collapses to one line break and a lone CR becomes one too, while the tab and 0x7F
    // disappear: nine bytes in, six characters out.
    EXPECT_EQ(TextEditing::cleanTyped("a\r\nb\rc\td\x7F", true), U"a\nb\ncd");
    EXPECT_EQ(TextEditing::cleanTyped("a\r\nb\rc\td\x7F", false), U"abcd");
    EXPECT_EQ(TextEditing::cleanTyped("\xC3\xB1", false), U"\u00F1");
    // The byte 0xFF never occurs in valid UTF-8. Typed text drops it, whereas TextField::setText
    // shows a replacement character.
    EXPECT_EQ(TextEditing::cleanTyped("a\xFF", false), U"a");
}

}  // namespace
}  // namespace platform
