/*
 * Drives the app with a virtual clock and injected input. run() repeats step(), which works out
 * the length of the next display frame and passes it through advance() to Backend::runFrame. The
 * input methods call the display root or Application directly and do not move the clock
 * themselves.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/events/Event.h"

#include <cmath>

#include "platform/device/Application.h"
#include "platform/time/Scheduler.h"

namespace platform {

HeadlessBackend::HeadlessBackend(int designWidth, int designHeight, double scale)
    : Backend(designWidth, designHeight, scale) {
    // runFrame() uses its elapsed time only when the scheduler is virtual, so advance() depends on
    // this switch.
    Scheduler::instance().useVirtualClock();
}

// Timers and frame listeners scheduled during the run belong to it and may point into the tree.
HeadlessBackend::~HeadlessBackend() {
    // This runs before the base destructor, while the root and the services still exist.
    Scheduler::instance().reset();
}

int HeadlessBackend::run() {
    // The limit counts from this call, so a later run() gets the full span again, but after quit()
    // it returns at once because the request is never cleared. The limit is tested between frames,
    // so the last one may pass it: from a fresh start, a limit of 20 ends at 33 ms.
    std::int64_t start = now();
    while (!quitRequested() && now() - start < _runLimitMs)
        step();
    return exitStatus();
}

bool HeadlessBackend::step() {
    // Frame n ends at n * 1000 / 60 ms, rounded, so that steps of 16 and 17 ms keep 60 a second.
    std::int64_t from = (_frames * 1000 + 30) / 60, to = ((_frames + 1) * 1000 + 30) / 60;
    // Both ends come from the frame count, so rounding errors do not add up: the first three steps
    // are 17, 16 and 17 ms, 50 together.
    ++_frames;
    advance(to - from);
    return !quitRequested();
}

void HeadlessBackend::advance(std::int64_t ms) {
    runFrame(ms);
}

std::int64_t HeadlessBackend::now() const {
    return Scheduler::instance().now();
}

namespace {
bool finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}
}  // namespace

bool HeadlessBackend::pointerDown(double x, double y) {
    if (!finite(x, y))
        return false;
    root().pointerDown(x, y);
    return true;
}

bool HeadlessBackend::pointerMove(double x, double y) {
    if (!finite(x, y))
        return false;
    root().pointerMove(x, y);
    return true;
}

bool HeadlessBackend::pointerUp(double x, double y) {
    if (!finite(x, y))
        return false;
    root().pointerUp(x, y);
    return true;
}

bool HeadlessBackend::tap(double x, double y) {
    if (!finite(x, y))
        return false;
    root().pointerMove(x, y);
    root().pointerDown(x, y);
    root().pointerUp(x, y);
    return true;
}

bool HeadlessBackend::wheel(double x, double y, int delta) {
    if (!finite(x, y))
        return false;
    root().pointerWheel(x, y, delta);
    return true;
}

void HeadlessBackend::keyDown(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    root().keyDown(keyCode, charCode, ctrl, shift, alt);
}

void HeadlessBackend::keyUp(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    root().keyUp(keyCode, charCode, ctrl, shift, alt);
}

void HeadlessBackend::pressKey(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    keyDown(keyCode, charCode, ctrl, shift, alt);
    keyUp(keyCode, charCode, ctrl, shift, alt);
}

void HeadlessBackend::typeText(const std::string& utf8) {
    if (!utf8.empty())
        root().textInput(utf8);
}

bool HeadlessBackend::deviceKey(unsigned keyCode) {
    // The result is that of the press; the release follows whatever it was.
    bool ran = Application::instance().deviceKey(keyCode, true);
    Application::instance().deviceKey(keyCode, false);
    return ran;
}

void HeadlessBackend::escapeKey() {
    // The root gets both halves of the stroke before Back acts, and the release is sent even when
    // the press was prevented.
    const bool allowed = root().keyDown(KeyEvent::ESCAPE, KeyEvent::ESCAPE, false, false, false);
    root().keyUp(KeyEvent::ESCAPE, KeyEvent::ESCAPE, false, false, false);
    if (allowed)
        deviceKey(Application::KEY_BACK);
}

void HeadlessBackend::activate() {
    Application::instance().activate();
}

void HeadlessBackend::deactivate() {
    Application::instance().deactivate();
}

}  // namespace platform
