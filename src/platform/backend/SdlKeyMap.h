#pragma once

#include <SDL.h>

namespace platform {

// Translates SDL's key identities into the platform's virtual-key codes (letters 65-90, digits
// 48-57, keypad digits 96-105, Ñ 192, shift 16, control 17, alt 18, ...), and recognises the
// device's Back and Menu keys.
//
// The SDL key code (which follows the keyboard layout) decides first, as the virtual-key codes
// follow the layout too; a key whose layout character has no code of its own (a Cyrillic letter,
// a dead key) falls back to its position on a Spanish keyboard, taken from the scancode.
class SdlKeyMap {
public:
    // ESCAPE is the desktop keyboard's stand-in for Back (SdlEventRouter).
    enum class DeviceKey { NONE, BACK, MENU, ESCAPE };

    // 0 for a key that has no virtual-key code.
    static unsigned keyCode(SDL_Keycode key, SDL_Scancode scancode);
    // The character the key types, as a code point, or 0 when it types none or the character
    // depends on a layout this table cannot know (a shifted digit or sign).
    static unsigned charCode(SDL_Keycode key, Uint16 modifiers);
    // Back is SDL's AC_BACK (a phone's Back button); Menu is SDL's MENU key, the keyboard's
    // application key and F1.
    static DeviceKey deviceKey(SDL_Keycode key);

private:
    static unsigned fromKeycode(SDL_Keycode key);
    static unsigned fromScancode(SDL_Scancode scancode);
};

}  // namespace platform
