#include "platform/backend/Backend.h"

#include "platform/device/Application.h"
#include "platform/time/Scheduler.h"

namespace platform {

namespace {
Backend* g_current = nullptr;
}

Backend::Backend(int designWidth, int designHeight, double scale)
    : _root(std::make_shared<DisplayRoot>(designWidth, designHeight)),
      _renderer(std::make_unique<Renderer>(designWidth, designHeight, scale)) {
    g_current = this;
    // During this constructor the virtual getters resolve to Backend's own versions, because the
    // subclass part does not exist yet.
    installServices();
}

Backend::~Backend() {
    // Nothing may keep calling into services that die with the back end.
    Application::instance().setServices(nullptr);
    _root->setInputServices(nullptr);
    // Leaves the pointer alone when another back end has taken it over.
    if (g_current == this)
        g_current = nullptr;
}

Backend* Backend::current() {
    return g_current;
}

void Backend::installServices() {
    Application::instance().setServices(&deviceServices());
    _root->setInputServices(&inputServices());
}

void Backend::quit(int status) {
    _quit = true;
    _exitStatus = status;
}

void Backend::runFrame(std::int64_t elapsedMs) {
    Scheduler& scheduler = Scheduler::instance();
    // Posted tasks, timers and the game tick, tweens: the scheduler runs them in one pass in time
    // order. Posted tasks (the results of background work) run first and again after every
    // callback; timers, the game loop's tick among them, fire at their due instants; then the
    // display-frame listeners of an instant, which advance the tweens and playing clips.
    if (scheduler.isVirtual()) {
        scheduler.advance(elapsedMs > 0 ? elapsedMs : 0);
    } else {
        scheduler.runDue();
    }
    // Every change marks damage, so a redraw request needs nothing beyond the damage itself.
    scheduler.takeRedrawRequest();
    // Pointer refresh: a changed tree may have moved something under a resting pointer; the
    // hover's own change of look then lands in this same frame.
    if (_root->hasDamage()) {
        _root->refreshPointer();
    }
    // Redraw of the damage and present.
    drawFrame();
}

const BitmapData& Backend::renderFrame() {
    _renderer->render(*_root);
    return _renderer->frame();
}

bool Backend::screenshot(const std::string& path) {
    return !path.empty() && renderFrame().savePng(path);
}

}  // namespace platform
