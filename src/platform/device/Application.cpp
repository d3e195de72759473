/*
 * Turns back-end calls into events: device keys become cancelable key events whose outcome decides
 * the default action, and foreground changes are announced only when the state flips.
 */
#include "platform/device/Application.h"

#include "platform/events/Event.h"

namespace platform {

Application& Application::instance() {
    static Application application;
    return application;
}

void Application::setServices(DeviceServices* services) {
    _services = services;
}

DeviceServices& Application::services() {
    // The object set is borrowed, not owned; null brings the recording default back.
    return _services ? *_services : _defaultServices;
}

bool Application::deviceKey(unsigned keyCode, bool down) {
    KeyEvent event(down ? EventType::KEY_DOWN : EventType::KEY_UP, false, true);
    event.keyCode = keyCode;
    bool allowed = dispatchEvent(event);
    // Only a press of Back has a default action; Menu has none.
    if (down && keyCode == KEY_BACK && allowed) {
        services().exit();
        return true;
    }
    return false;
}

void Application::activate() {
    if (_active)
        return;
    // Changed before the dispatch, so listeners already read the new state.
    _active = true;
    Event event(EventType::ACTIVATE);
    dispatchEvent(event);
}

void Application::deactivate() {
    if (!_active)
        return;
    _active = false;
    Event event(EventType::DEACTIVATE);
    dispatchEvent(event);
}

}  // namespace platform
