/*
 * Gives names to numeric key codes so that key handling can compare against them instead of bare
 * numbers. The values are all different, so they can serve together as case labels of one switch.
 * They identify keys, not typed characters, and the two ranges overlap in misleading ways:
 * character 46 is a full stop while code 46 is KEY_DELETE, and character 97 is a lowercase a while
 * code 97 is KEY_KEYPAD1.
 */
#pragma once

#include <cstdint>

// Named key codes: the virtual-key values the platform reports in its key events. The names follow
// a Spanish keyboard, row by row (Q to P, A to Ñ, Z to M); KEY_CRTL is the control key, KEY_PLUS and
// KEY_MINUS are the keypad keys (the main keyboard's minus is KEY_DASH).
class Q3VX_KeyCodes {
public:
    // Letter codes equal the ASCII capitals, whatever the state of shift: the Q key gives 81,
    // which is 'Q', and not 113, which is 'q'.
    static constexpr std::uint32_t KEY_Q = 81;
    static constexpr std::uint32_t KEY_W = 87;
    static constexpr std::uint32_t KEY_E = 69;
    static constexpr std::uint32_t KEY_R = 82;
    static constexpr std::uint32_t KEY_T = 84;
    static constexpr std::uint32_t KEY_Y = 89;
    static constexpr std::uint32_t KEY_U = 85;
    static constexpr std::uint32_t KEY_I = 73;
    static constexpr std::uint32_t KEY_O = 79;
    static constexpr std::uint32_t KEY_P = 80;
    static constexpr std::uint32_t KEY_A = 65;
    static constexpr std::uint32_t KEY_S = 83;
    static constexpr std::uint32_t KEY_D = 68;
    static constexpr std::uint32_t KEY_F = 70;
    static constexpr std::uint32_t KEY_G = 71;
    static constexpr std::uint32_t KEY_H = 72;
    static constexpr std::uint32_t KEY_J = 74;
    static constexpr std::uint32_t KEY_K = 75;
    static constexpr std::uint32_t KEY_L = 76;
    // This code depends on the keyboard layout; on other layouts 192 belongs to a different key.
    // The identifier is not ASCII, so the source has to be read in the encoding it was saved in.
    static constexpr std::uint32_t KEY_Ñ = 192;
    static constexpr std::uint32_t KEY_Z = 90;
    static constexpr std::uint32_t KEY_X = 88;
    static constexpr std::uint32_t KEY_C = 67;
    static constexpr std::uint32_t KEY_V = 86;
    static constexpr std::uint32_t KEY_B = 66;
    static constexpr std::uint32_t KEY_N = 78;
    static constexpr std::uint32_t KEY_M = 77;
    static constexpr std::uint32_t KEY_COMMA = 188;
    static constexpr std::uint32_t KEY_DOT = 190;
    static constexpr std::uint32_t KEY_DASH = 189;
    static constexpr std::uint32_t KEY_SHIFT = 16;
    static constexpr std::uint32_t KEY_CRTL = 17;
    // Windows uses 18 for Alt in general, so a test for it matches the left Alt key as well.
    static constexpr std::uint32_t KEY_ALTGR = 18;
    static constexpr std::uint32_t KEY_CAPSLOCK = 20;
    static constexpr std::uint32_t KEY_MINOR_MAJOR = 226;
    static constexpr std::uint32_t KEY_LEFT = 37;
    static constexpr std::uint32_t KEY_UP = 38;
    static constexpr std::uint32_t KEY_RIGHT = 39;
    static constexpr std::uint32_t KEY_DOWN = 40;
    // The main row's digits equal their ASCII characters, so code - 48 is the digit: 55 gives 7.
    // The keypad's digits have codes of their own.
    static constexpr std::uint32_t KEY_0 = 48;
    static constexpr std::uint32_t KEY_1 = 49;
    static constexpr std::uint32_t KEY_2 = 50;
    static constexpr std::uint32_t KEY_3 = 51;
    static constexpr std::uint32_t KEY_4 = 52;
    static constexpr std::uint32_t KEY_5 = 53;
    static constexpr std::uint32_t KEY_6 = 54;
    static constexpr std::uint32_t KEY_7 = 55;
    static constexpr std::uint32_t KEY_8 = 56;
    static constexpr std::uint32_t KEY_9 = 57;
    static constexpr std::uint32_t KEY_PGUP = 33;
    static constexpr std::uint32_t KEY_PGDOWN = 34;
    static constexpr std::uint32_t KEY_END = 35;
    static constexpr std::uint32_t KEY_HOME = 36;
    static constexpr std::uint32_t KEY_INSERT = 45;
    static constexpr std::uint32_t KEY_DELETE = 46;
    static constexpr std::uint32_t KEY_NUMLOCK = 144;
    static constexpr std::uint32_t KEY_TAB = 9;
    static constexpr std::uint32_t KEY_BACKSPACE = 8;
    static constexpr std::uint32_t KEY_SPACE = 32;
    static constexpr std::uint32_t KEY_ENTER = 13;
    static constexpr std::uint32_t KEY_PLUS = 107;
    static constexpr std::uint32_t KEY_MINUS = 109;
    static constexpr std::uint32_t KEY_ASTERISK = 106;
    static constexpr std::uint32_t KEY_BAR = 111;
    // Keypad digits run in order from 96, so code - 96 is the digit: 101 gives 5. Windows reports
    // these while Num Lock is on; with it off, the same keys send navigation codes such as
    // KEY_HOME.
    static constexpr std::uint32_t KEY_KEYPAD0 = 96;
    static constexpr std::uint32_t KEY_KEYPAD1 = 97;
    static constexpr std::uint32_t KEY_KEYPAD2 = 98;
    static constexpr std::uint32_t KEY_KEYPAD3 = 99;
    static constexpr std::uint32_t KEY_KEYPAD4 = 100;
    static constexpr std::uint32_t KEY_KEYPAD5 = 101;
    static constexpr std::uint32_t KEY_KEYPAD6 = 102;
    static constexpr std::uint32_t KEY_KEYPAD7 = 103;
    static constexpr std::uint32_t KEY_KEYPAD8 = 104;
    static constexpr std::uint32_t KEY_KEYPAD9 = 105;
    static constexpr std::uint32_t KEY_KEYPADDOT = 110;
};
