#pragma once

#include <string>
#include <string_view>

namespace platform {

// What editing means for a text field, apart from the field's state: which command a key stands
// for, and which characters of typed or pasted text a field takes.
class TextEditing {
public:
    enum class Command {
        NONE,
        SELECT_ALL,  // Ctrl+A
        COPY,        // Ctrl+C
        CUT,         // Ctrl+X
        PASTE,       // Ctrl+V
        DELETE_BACKWARD,
        DELETE_FORWARD,
        LEFT,
        RIGHT,
        LINE_START,  // Home (with Ctrl: the text's start)
        LINE_END,    // End (with Ctrl: the text's end)
        LINE_UP,
        LINE_DOWN,
        NEW_LINE,  // Enter
        TAB,       // Tab (with Shift: backwards)
    };

    // The command of a key (a virtual-key code) pressed with or without Ctrl.
    static Command command(unsigned keyCode, bool ctrl);
    // Line breaks of any convention ("\r\n", "\r") become "\n".
    static std::u32string normaliseBreaks(std::u32string chars);
    // Typed or pasted text as a field takes it: invalid UTF-8 dropped, line breaks kept only in a
    // multiline field, other control characters dropped.
    static std::u32string cleanTyped(std::string_view utf8, bool multiline);
};

}  // namespace platform
