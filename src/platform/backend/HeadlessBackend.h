#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/Backend.h"

namespace platform {

// A back end without a window, for tests, scripted runs and screenshots. It switches the scheduler
// to the virtual clock: time moves only through advance() (or run()), which fires every timer and
// frame tick due, in order, without sleeping. Input is injected in design coordinates. Frames are
// drawn only when asked for (renderFrame, screenshot).
//
// run() advances the clock frame by frame until quit() is called or the run limit (virtual
// milliseconds, 10 s by default) is reached. Destroying the back end drops every timer, frame
// listener and posted task of the scheduler.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int designWidth = DESIGN_WIDTH, int designHeight = DESIGN_HEIGHT,
                             double scale = 1.0);
    ~HeadlessBackend() override;

    int run() override;
    // Advances the clock by one display frame.
    bool step() override;
    // Runs one frame (Backend::runFrame) over `ms` milliseconds of the clock (negative values
    // count as 0): everything due fires in order, then the hover under the pointer is re-checked
    // when the tree changed (DisplayRoot::refreshPointer).
    void advance(std::int64_t ms);
    std::int64_t now() const;

    void setRunLimit(std::int64_t ms) { _runLimitMs = ms; }

    // ---- injected input; coordinates in design units, NaN or infinite ones are ignored ----
    bool pointerDown(double x, double y);
    bool pointerMove(double x, double y);
    bool pointerUp(double x, double y);
    // Press and release at one point (a tap), which the root turns into a click.
    bool tap(double x, double y);
    bool wheel(double x, double y, int delta);
    void keyDown(unsigned keyCode, unsigned charCode = 0, bool ctrl = false, bool shift = false,
                 bool alt = false);
    void keyUp(unsigned keyCode, unsigned charCode = 0, bool ctrl = false, bool shift = false,
               bool alt = false);
    // Down and up of one key.
    void pressKey(unsigned keyCode, unsigned charCode = 0, bool ctrl = false, bool shift = false,
                  bool alt = false);
    void typeText(const std::string& utf8);
    // The device's Back and Menu keys (Application::KEY_BACK, KEY_MENU); returns whether the default
    // action ran.
    bool deviceKey(unsigned keyCode);
    // A press and release of the desktop keyboard's Escape, as the window routes it: a key of the
    // root (code 27), and the device's Back key unless a listener prevented the press's default.
    void escapeKey();
    void activate();
    void deactivate();

    // The in-memory clipboard and keyboard state, for tests.
    MemoryInputServices& memoryInput() { return memoryInputServices(); }

private:
    std::int64_t _runLimitMs = 10000;
    std::int64_t _frames = 0;  // frames stepped, so that steps of 16 and 17 ms keep 60 a second
};

}  // namespace platform
