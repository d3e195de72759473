/*
 * Stateless lookups: each answer depends on the arguments alone. keyCode tries the layout's key
 * code first and the physical position second, and takes 0 from the first table as a miss.
 * charCode and deviceKey work from the SDL key code on their own, so one key can have an answer in
 * several of them. Escape, for instance, gives code 27, character 27 and DeviceKey::ESCAPE, while
 * F1 gives code 112, no character and DeviceKey::MENU.
 */
#include "platform/backend/SdlKeyMap.h"

namespace platform {

namespace {

constexpr unsigned VK_KEYPAD0 = 96;
constexpr unsigned VK_F1 = 112;

bool isAsciiLetter(SDL_Keycode key) {
    return key >= SDLK_a && key <= SDLK_z;
}

// Letters beyond ASCII that a Spanish (or any Latin) layout types with one key, lower case.
bool isLatinLetter(SDL_Keycode key) {
    // 0xF7 is the division sign, set among the letters. ß (0xDF) and ÿ (0xFF) stay outside the
    // range because charCode subtracts 0x20 to get a capital, which would turn ÿ into ß.
    return key >= 0xE0 && key <= 0xFE && key != 0xF7;
}

}  // namespace

unsigned SdlKeyMap::keyCode(SDL_Keycode key, SDL_Scancode scancode) {
    // No key in either table maps to 0, so 0 can mark a miss. A Cyrillic ф (0x444) misses here,
    // and its position, SDL_SCANCODE_A, then gives 65.
    unsigned code = fromKeycode(key);
    return code != 0 ? code : fromScancode(scancode);
}

unsigned SdlKeyMap::fromKeycode(SDL_Keycode key) {
    if (isAsciiLetter(key)) {
        return unsigned(key - SDLK_a) + 'A';
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return unsigned(key);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Relies on SDL numbering F1 to F12 consecutively: F5 gives 112 + 4 = 116. F13 and above
        // are in neither table and end as 0.
        return VK_F1 + unsigned(key - SDLK_F1);
    }
    switch (key) {
        // The keypad digits are listed singly because SDL numbers them 1 to 9 and then 0, so an
        // offset from SDLK_KP_0 would not work. Num Lock plays no part in the code, only in
        // charCode.
        case SDLK_KP_0:
            return VK_KEYPAD0;
        case SDLK_KP_1:
            return VK_KEYPAD0 + 1;
        case SDLK_KP_2:
            return VK_KEYPAD0 + 2;
        case SDLK_KP_3:
            return VK_KEYPAD0 + 3;
        case SDLK_KP_4:
            return VK_KEYPAD0 + 4;
        case SDLK_KP_5:
            return VK_KEYPAD0 + 5;
        case SDLK_KP_6:
            return VK_KEYPAD0 + 6;
        case SDLK_KP_7:
            return VK_KEYPAD0 + 7;
        case SDLK_KP_8:
            return VK_KEYPAD0 + 8;
        case SDLK_KP_9:
            return VK_KEYPAD0 + 9;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        // Same code as the main Return key; as with left and right Shift, a receiver of the code
        // cannot tell the two apart.
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        // Alt Gr is the right Alt key; both report the alt code.
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_MODE:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_LGUI:
            return 91;
        case SDLK_RGUI:
            return 92;
        case SDLK_APPLICATION:
            return 93;
        case SDLK_NUMLOCKCLEAR:
            return 144;
        case SDLK_SCROLLLOCK:
            return 145;
        // The signs of a Spanish keyboard's main block.
        case 0xF1:  // ñ
            return 192;
        case SDLK_COMMA:
            return 188;
        case SDLK_PERIOD:
            return 190;
        case SDLK_MINUS:
            return 189;
        case SDLK_LESS:
            return 226;
        // One code for both signs, since layouts differ in which of them the key types without
        // Shift.
        case SDLK_PLUS:
        case SDLK_EQUALS:
            return 187;
        case 0xE7:  // ç
            return 191;
        // Signs that a Spanish keyboard does not have on a key of their own keep their US codes.
        case SDLK_SEMICOLON:
            return 186;
        // 191 and 192 are also the codes of ç and ñ above, so a code cannot be turned back into a
        // single key.
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return 192;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        default:
            // Sends keyCode on to the position table.
            return 0;
    }
}

unsigned SdlKeyMap::fromScancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return unsigned(scancode - SDL_SCANCODE_A) + 'A';
    }
    // SDL places 0 after 9 in its scancodes, so 0 needs its own case below. A digit-row key whose
    // layout character is & has no entry by key code and gets its digit here: position 1 gives 49.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return unsigned(scancode - SDL_SCANCODE_1) + '1';
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return '0';
        // Where the Spanish layout puts Ñ, the minus sign and the less-than key.
        case SDL_SCANCODE_SEMICOLON:
            return 192;
        // Scancodes are named after the US keyboard but read here as Spanish positions, so this
        // differs on purpose from SDLK_SLASH, which gives 191. Keep the two tables apart when
        // changing either.
        case SDL_SCANCODE_SLASH:
            return 189;
        case SDL_SCANCODE_NONUSBACKSLASH:
            return 226;
        case SDL_SCANCODE_COMMA:
            return 188;
        case SDL_SCANCODE_PERIOD:
            return 190;
        case SDL_SCANCODE_LEFTBRACKET:
            return 186;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 187;
        case SDL_SCANCODE_APOSTROPHE:
            return 222;
        case SDL_SCANCODE_BACKSLASH:
            return 191;
        case SDL_SCANCODE_GRAVE:
            return 220;
        case SDL_SCANCODE_MINUS:
            return 219;
        case SDL_SCANCODE_EQUALS:
            return 221;
        default:
            return 0;
    }
}

unsigned SdlKeyMap::charCode(SDL_Keycode key, Uint16 modifiers) {
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    bool caps = (modifiers & KMOD_CAPS) != 0;
    bool numLock = (modifiers & KMOD_NUM) != 0;
    // These keys give the same character whatever the modifiers. They must be settled before the
    // printable test at the end, which would turn each of them into 0: they are control
    // characters, or keypad keys whose codes carry SDLK_SCANCODE_MASK.
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return '\r';
        case SDLK_TAB:
            return '\t';
        case SDLK_BACKSPACE:
            return '\b';
        case SDLK_ESCAPE:
            return 27;
        case SDLK_DELETE:
            return 127;
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_PLUS:
            return '+';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_DIVIDE:
            return '/';
        default:
            break;
    }
    // Without Num Lock these keys type nothing. With it, SDLK_KP_7 gives 6 + '1' = '7'.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return numLock ? unsigned(key - SDLK_KP_1) + '1' : 0;
    }
    if (key == SDLK_KP_0) {
        return numLock ? '0' : 0;
    }
    if (key == SDLK_KP_PERIOD) {
        return numLock ? '.' : 0;
    }
    // Shift and Caps Lock cancel each other out, so the capital comes only when exactly one is on:
    // ñ (0xF1) with Shift gives 0xD1, with both it stays 0xF1.
    if (isAsciiLetter(key) || isLatinLetter(key)) {
        // Latin-1 capitals sit 0x20 below their small letters, as in ASCII.
        return (shift != caps) ? unsigned(key) - 0x20 : unsigned(key);
    }
    // Leaves out the control ranges below 0x20 and from 0x7F to 0x9F, and keys such as the arrows,
    // whose codes are a scancode with the mask bit added and not a character.
    bool printable = (key >= 0x20 && key < 0x7F) || (key >= 0xA0 && !(key & SDLK_SCANCODE_MASK));
    if (!printable || shift) {
        return 0;
    }
    return unsigned(key);
}

SdlKeyMap::DeviceKey SdlKeyMap::deviceKey(SDL_Keycode key) {
    switch (key) {
        // SDLK_AC_BACK and SDLK_MENU have no entry in the code tables, so keyCode gives 0 for them
        // and only this method recognises them. The application key and F1 also keep their
        // ordinary codes, 93 and 112.
        case SDLK_AC_BACK:
            return DeviceKey::BACK;
        case SDLK_ESCAPE:
            return DeviceKey::ESCAPE;
        case SDLK_MENU:
        case SDLK_APPLICATION:
        case SDLK_F1:
            return DeviceKey::MENU;
        default:
            return DeviceKey::NONE;
    }
}

}  // namespace platform
