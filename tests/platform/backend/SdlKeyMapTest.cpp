/*
 * Checks the translation of SDL keys into virtual key codes, character codes and device keys. The
 * functions under test are static and keep nothing between calls here, so each row of a table
 * stands alone. A key code is looked up from the key the layout produces and, failing that, from
 * the key's physical position; 0 means that there is no code or character.
 */
#include "platform/backend/SdlKeyMap.h"

#include <gtest/gtest.h>

using platform::SdlKeyMap;

namespace {

// The key is what the layout makes of a press, the scancode where it sits on the keyboard. When
// they disagree, a key with a code of its own wins: minus on the slash position gives 189.
struct KeyCase {
    SDL_Keycode key;
    SDL_Scancode scancode;
    unsigned code;
};

// Every named key of the framework's table, and the fallbacks a foreign layout needs.
const KeyCase KEY_CASES[] = {
    {SDLK_q, SDL_SCANCODE_Q, 81},
    {SDLK_a, SDL_SCANCODE_A, 65},
    {SDLK_z, SDL_SCANCODE_Z, 90},
    {SDLK_c, SDL_SCANCODE_C, 67},
    {0xF1, SDL_SCANCODE_SEMICOLON, 192},  // ñ on a Spanish layout
    {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
    {SDLK_MINUS, SDL_SCANCODE_SLASH, 189},  // the main keyboard's minus, Spanish position
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
    {SDLK_LALT, SDL_SCANCODE_LALT, 18},
    {SDLK_RALT, SDL_SCANCODE_RALT, 18},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
    {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
    {SDLK_UP, SDL_SCANCODE_UP, 38},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
    {SDLK_0, SDL_SCANCODE_0, 48},
    {SDLK_5, SDL_SCANCODE_5, 53},
    {SDLK_9, SDL_SCANCODE_9, 57},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
    {SDLK_END, SDL_SCANCODE_END, 35},
    {SDLK_HOME, SDL_SCANCODE_HOME, 36},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDLK_TAB, SDL_SCANCODE_TAB, 9},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, 103},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
    {SDLK_F1, SDL_SCANCODE_F1, 112},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    // Layout characters without a code of their own fall back to the key's position.
    {0x0439, SDL_SCANCODE_Q, 81},            // Cyrillic й on the Q key
    {0x0436, SDL_SCANCODE_SEMICOLON, 192},   // Cyrillic ж where Spanish has Ñ
    {0x00B4, SDL_SCANCODE_APOSTROPHE, 222},  // a dead acute accent
    {SDLK_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0},
};

TEST(SdlKeyMapTest, mapsSdlKeysToVirtualKeyCodes) {
    for (const auto& c : KEY_CASES) {
        // EXPECT rather than ASSERT, so that one wrong row does not hide the rows after it.
        EXPECT_EQ(SdlKeyMap::keyCode(c.key, c.scancode), c.code)
            << "SDL key 0x" << std::hex << c.key << " scancode " << std::dec << c.scancode;
    }
}

// Caps Lock and Shift cancel each other out for letters: both together give 'a' again. That covers
// ñ too, where Shift turns 0xF1 into 0xD1. Keypad digits need Num Lock to give a character, but
// the keypad's plus does not.
TEST(SdlKeyMapTest, charCodeFollowsShiftCapsAndNumLock) {
    struct CharCase {
        SDL_Keycode key;
        // A set of KMOD bits, so several modifiers can be combined with |.
        Uint16 modifiers;
        unsigned code;
    } cases[] = {
        {SDLK_a, KMOD_NONE, 'a'},
        {SDLK_a, KMOD_LSHIFT, 'A'},
        {SDLK_a, KMOD_CAPS, 'A'},
        {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 'a'},
        {0xF1, KMOD_SHIFT, 0xD1},  // Ñ
        {SDLK_5, KMOD_NONE, '5'},
        {SDLK_5, KMOD_SHIFT, 0},  // the layout decides what a shifted digit types
        {SDLK_RETURN, KMOD_NONE, 13},
        {SDLK_BACKSPACE, KMOD_NONE, 8},
        {SDLK_SPACE, KMOD_NONE, ' '},
        {SDLK_KP_3, KMOD_NUM, '3'},
        {SDLK_KP_3, KMOD_NONE, 0},
        {SDLK_KP_PLUS, KMOD_NONE, '+'},
        {SDLK_LEFT, KMOD_NONE, 0},
        {SDLK_LSHIFT, KMOD_LSHIFT, 0},
        {SDLK_F5, KMOD_NONE, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlKeyMap::charCode(c.key, c.modifiers), c.code)
            << "SDL key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers;
    }
}

TEST(SdlKeyMapTest, recognisesTheDeviceKeys) {
    using Device = SdlKeyMap::DeviceKey;
    EXPECT_EQ(SdlKeyMap::deviceKey(SDLK_AC_BACK), Device::BACK);
    // Escape has a value apart from Back, since the router offers it to the root before treating
    // it as Back.
    EXPECT_EQ(SdlKeyMap::deviceKey(SDLK_ESCAPE), Device::ESCAPE);
    EXPECT_EQ(SdlKeyMap::deviceKey(SDLK_MENU), Device::MENU);
    EXPECT_EQ(SdlKeyMap::deviceKey(SDLK_F1), Device::MENU);
    EXPECT_EQ(SdlKeyMap::deviceKey(SDLK_F2), Device::NONE);
    // Backspace is an editing key despite its name, and must not act as Back.
    EXPECT_EQ(SdlKeyMap::deviceKey(SDLK_BACKSPACE), Device::NONE);
}

}  // namespace
