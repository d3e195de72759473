#pragma once

#include <SDL.h>

#include <functional>

#include "platform/backend/SdlViewport.h"

namespace platform {

class Application;
class DisplayRoot;

// Turns SDL events into the platform's input: mouse and touch become pointer events of the
// display root in design units, keys become key events with virtual-key codes, typed text becomes
// text input, and the device's Back and Menu keys, window focus and the app lifecycle go to the
// application object. Escape is first a key of the root, so that what is open on screen (a
// dialog) can take it by preventing its default; untaken, it stands in for the device's Back key. What only
// the window can handle (closing, a new size, a lost picture) is returned to the caller.
//
// The root has one pointer: the first finger down drives it until it is lifted, other fingers
// are ignored meanwhile. The mouse events SDL synthesises from touches (and the touches it
// synthesises from the mouse) are dropped, so that one contact never arrives twice.
class SdlEventRouter {
public:
    enum class Outcome { HANDLED, IGNORED, CLOSE, RESIZED, EXPOSED };

    SdlEventRouter(DisplayRoot& root, Application& application, const SdlViewport& viewport);

    Outcome route(const SDL_Event& event);

    // Called after the key event of each press and release (not on key repeat) with its code; the
    // keyboard tilt that stands in for a desktop's accelerometer listens here.
    void setKeyListener(std::function<void(unsigned keyCode, bool down)> listener) {
        _keyListener = std::move(listener);
    }

private:
    Outcome routeKey(const SDL_KeyboardEvent& key, bool down);
    // Sends the key to the root with its character and modifiers; false when its default was
    // prevented.
    bool sendKey(const SDL_KeyboardEvent& key, unsigned code, bool down);
    void routeEscape(const SDL_KeyboardEvent& key, bool down);
    Outcome routeWindow(const SDL_WindowEvent& window);
    Outcome routeFinger(const SDL_TouchFingerEvent& finger, Uint32 type);
    void activate(bool active);

    DisplayRoot& _root;
    Application& _application;
    const SdlViewport& _viewport;
    std::function<void(unsigned, bool)> _keyListener;
    bool _escapeTaken = false;  // the last press of Escape was taken on screen, its release too
    bool _fingerDown = false;
    SDL_FingerID _finger = 0;
};

}  // namespace platform
