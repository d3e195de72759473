/*
 * Turns keys into editing commands and prepares text before a field stores it, without keeping any
 * state between calls. One function maps a key code and the Ctrl state to a command; the caller
 * applies it. For typed or pasted text, the bytes are decoded first, then line breaks are unified,
 * and control characters are filtered last, so the filter never meets a carriage return.
 */
#include "platform/display/TextEditing.h"

#include "platform/display/Utf8.h"

namespace platform {

namespace {

// Virtual-key codes the field reacts to.
constexpr unsigned KEY_BACKSPACE = 8;
constexpr unsigned KEY_TAB = 9;
constexpr unsigned KEY_ENTER = 13;
constexpr unsigned KEY_END = 35;
constexpr unsigned KEY_HOME = 36;
constexpr unsigned KEY_LEFT = 37;
constexpr unsigned KEY_UP = 38;
constexpr unsigned KEY_RIGHT = 39;
constexpr unsigned KEY_DOWN = 40;
constexpr unsigned KEY_DELETE = 46;
constexpr unsigned KEY_A = 65;
constexpr unsigned KEY_C = 67;
constexpr unsigned KEY_V = 86;
constexpr unsigned KEY_X = 88;

}  // namespace

TextEditing::Command TextEditing::command(unsigned keyCode, bool ctrl) {
    // Ctrl with another key falls through to the plain table, so Ctrl+Home still gives LINE_START
    // and the caller looks at Ctrl itself to widen the move.
    if (ctrl) {
        switch (keyCode) {
            case KEY_A:
                return Command::SELECT_ALL;
            case KEY_C:
                return Command::COPY;
            case KEY_X:
                return Command::CUT;
            case KEY_V:
                return Command::PASTE;
            default:
                break;
        }
    }
    switch (keyCode) {
        case KEY_BACKSPACE:
            return Command::DELETE_BACKWARD;
        case KEY_DELETE:
            return Command::DELETE_FORWARD;
        case KEY_LEFT:
            return Command::LEFT;
        case KEY_RIGHT:
            return Command::RIGHT;
        case KEY_HOME:
            return Command::LINE_START;
        case KEY_END:
            return Command::LINE_END;
        case KEY_UP:
            return Command::LINE_UP;
        case KEY_DOWN:
            return Command::LINE_DOWN;
        case KEY_ENTER:
            return Command::NEW_LINE;
        case KEY_TAB:
            return Command::TAB;
        default:
            return Command::NONE;
    }
}

std::u32string TextEditing::normaliseBreaks(std::u32string chars) {
    std::u32string out;
    out.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'\r') {
            out.push_back(U'\n');
            // The pair counts as one break: "a\r\nb" becomes "a\nb", while "\r\r" becomes two
            // breaks.
            if (i + 1 < chars.size() && chars[i + 1] == U'\n')
                ++i;
        } else {
            out.push_back(chars[i]);
        }
    }
    return out;
}

std::u32string TextEditing::cleanTyped(std::string_view utf8, bool multiline) {
    std::u32string chars = normaliseBreaks(Utf8::decode(utf8, true));
    std::u32string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
        // Multiline alone decides about a line break; tabs go with the other control characters.
        // "a\tb\nc" gives "ab\nc" in a multiline field and "abc" otherwise.
        if (c == U'\n' ? !multiline : (c < 0x20 || c == 0x7F))
            continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace platform
