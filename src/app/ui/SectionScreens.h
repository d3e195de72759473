#pragma once

#include <array>
#include <optional>
#include <string>

#include "framework/core/Q3VX_StateClass.h"

class Q3VX_AbstractGameLoop;

// The app's sections and the screen each leads to, for every control that opens one (the hub's
// large buttons and the side menu; a section off the hub is in the side menu only). "logo" leads
// back to the hub. A new section is one row of sections().
class SectionScreens {
public:
    struct Section {
        const char* child;  // the button's name in the artwork
        const char* id;
        Q3VX_StateClass (*screen)();
        bool onHub = true;  // the hub has a large button for it
    };
    static const std::array<Section, 6>& sections();
    static constexpr const char* NO_SCREEN = "No screen is built for the section ";
    static constexpr const char* NO_LOOP = "No game loop to change the screen with: ";

    // The screen a section (or "logo") leads to; none while that screen is not part of the app.
    static std::optional<Q3VX_StateClass> stateFor(const std::string& id);

    // Asks `loop` for the section's screen. Without a screen or a loop it logs a warning under
    // `origin` and returns false.
    static bool open(Q3VX_AbstractGameLoop* loop, const std::string& id, const char* origin);
};
