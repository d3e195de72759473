/*
 * Ties the display root, the renderer and the services of a running app together: construction
 * publishes them and destruction withdraws them. Quitting only records a request and a status,
 * which the subclass's loop has to look at.
 */
#include "platform/backend/Backend.h"

#include "platform/device/Application.h"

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

const BitmapData& Backend::renderFrame() {
    _renderer->render(*_root);
    return _renderer->frame();
}

bool Backend::screenshot(const std::string& path) {
    return !path.empty() && renderFrame().savePng(path);
}

}  // namespace platform
