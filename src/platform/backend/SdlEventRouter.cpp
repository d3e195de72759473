/*
 * Turns SDL events into calls on the display root and the application, and returns an Outcome that
 * leaves closing, resizing and repainting to the caller. Mouse and finger positions first pass
 * through the viewport into design units, and both feed the root's one pointer. Some state lasts
 * from one event to the next: whether a listener took the current Escape press, and which finger
 * is being followed.
 */
#include "platform/backend/SdlEventRouter.h"

#include "platform/backend/SdlKeyMap.h"
#include "platform/device/Application.h"
#include "platform/display/DisplayRoot.h"

namespace platform {

SdlEventRouter::SdlEventRouter(DisplayRoot& root, Application& application, const SdlViewport& viewport)
    : _root(root), _application(application), _viewport(viewport) {}

SdlEventRouter::Outcome SdlEventRouter::route(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return Outcome::CLOSE;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            activate(false);
            return Outcome::HANDLED;
        case SDL_APP_DIDENTERFOREGROUND:
            activate(true);
            return Outcome::HANDLED;
        // SDL reports here that render targets or textures lost their contents. The tree itself
        // has not changed, so the caller learns of it as an exposure.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return Outcome::EXPOSED;
        case SDL_WINDOWEVENT:
            return routeWindow(event.window);
        case SDL_KEYDOWN:
            return routeKey(event.key, true);
        case SDL_KEYUP:
            return routeKey(event.key, false);
        case SDL_TEXTINPUT:
            _root.textInput(event.text.text);
            return Outcome::HANDLED;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& button = event.button;
            // SDL can make up mouse events from touches and marks them with this id. The touch
            // also arrives as finger events, so taking both would press twice.
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
                return Outcome::IGNORED;
            }
            Point p = _viewport.windowToDesign(button.x, button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                _root.pointerDown(p.x, p.y);
            } else {
                _root.pointerUp(p.x, p.y);
            }
            return Outcome::HANDLED;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return Outcome::IGNORED;
            }
            Point p = _viewport.windowToDesign(event.motion.x, event.motion.y);
            _root.pointerMove(p.x, p.y);
            return Outcome::HANDLED;
        }
        case SDL_MOUSEWHEEL: {
            const auto& wheel = event.wheel;
            // A touchpad's sideways swipe counts as a step down when it goes right, so a strip
            // that follows the wheel moves the way the fingers do.
            int delta = wheel.y != 0 ? wheel.y : -wheel.x;
            // Flipped means that SDL's values have the opposite sign. A swipe of x = 2 with y = 0
            // gives -2, or 2 when flipped.
            if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                delta = -delta;
            if (wheel.which == SDL_TOUCH_MOUSEID || delta == 0) {
                return Outcome::IGNORED;
            }
            // The step goes to where the root last saw the pointer, which is in design units
            // already and needs no conversion.
            _root.pointerWheel(_root.mouseX(), _root.mouseY(), delta);
            return Outcome::HANDLED;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return routeFinger(event.tfinger, event.type);
        default:
            return Outcome::IGNORED;
    }
}

SdlEventRouter::Outcome SdlEventRouter::routeKey(const SDL_KeyboardEvent& key, bool down) {
    SDL_Keycode sym = key.keysym.sym;
    switch (SdlKeyMap::deviceKey(sym)) {
        case SdlKeyMap::DeviceKey::BACK:
            // Holding Back must not leave the app or change the screen over and over.
            if (!key.repeat) {
                _application.deviceKey(Application::KEY_BACK, down);
            }
            return Outcome::HANDLED;
        case SdlKeyMap::DeviceKey::MENU:
            if (!key.repeat) {
                _application.deviceKey(Application::KEY_MENU, down);
            }
            return Outcome::HANDLED;
        case SdlKeyMap::DeviceKey::ESCAPE:
            routeEscape(key, down);
            return Outcome::HANDLED;
        case SdlKeyMap::DeviceKey::NONE:
            break;
    }
    unsigned code = SdlKeyMap::keyCode(sym, key.keysym.scancode);
    if (code == 0) {
        return Outcome::IGNORED;
    }
    // The root also gets the repeats of a held key, whereas the listener hears only the first
    // press and the release.
    sendKey(key, code, down);
    if (!key.repeat && _keyListener) {
        _keyListener(code, down);
    }
    return Outcome::HANDLED;
}

// Returns whether the default action may still follow. A release reports true whatever happened to
// its press, so routeEscape() has to remember the press's answer.
bool SdlEventRouter::sendKey(const SDL_KeyboardEvent& key, unsigned code, bool down) {
    Uint16 mod = key.keysym.mod;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    // KMOD_MODE is SDL's flag for AltGr, which counts as Alt here.
    bool alt = (mod & (KMOD_ALT | KMOD_MODE)) != 0;
    unsigned charCode = SdlKeyMap::charCode(key.keysym.sym, mod);
    if (down) {
        return _root.keyDown(code, charCode, ctrl, shift, alt);
    }
    _root.keyUp(code, charCode, ctrl, shift, alt);
    return true;
}

void SdlEventRouter::routeEscape(const SDL_KeyboardEvent& key, bool down) {
    // The root sees Escape before the Back key is considered, and sees its repeats too; those go
    // no further than this.
    const bool allowed = sendKey(key, SdlKeyMap::keyCode(key.keysym.sym, key.keysym.scancode), down);
    if (key.repeat) {
        return;
    }
    if (down) {
        // The press decides for the release as well, so Back gets both halves or neither. If a
        // listener prevents the press, this stays true and the release is held back too, although
        // sendKey() returns true for it.
        _escapeTaken = !allowed;
    }
    if (!_escapeTaken) {
        _application.deviceKey(Application::KEY_BACK, down);
    }
}

SdlEventRouter::Outcome SdlEventRouter::routeWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Outcome::CLOSE;
        // SDL sends this for every change of size, whether the user or the program made it.
        // SDL_WINDOWEVENT_RESIZED covers only outside changes and falls to the default branch.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Outcome::RESIZED;
        case SDL_WINDOWEVENT_EXPOSED:
            return Outcome::EXPOSED;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            activate(true);
            return Outcome::HANDLED;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            activate(false);
            return Outcome::HANDLED;
        default:
            return Outcome::IGNORED;
    }
}

SdlEventRouter::Outcome SdlEventRouter::routeFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    // This id marks touches that SDL made up from the mouse, whose own events are routed already.
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return Outcome::IGNORED;
    }
    if (type == SDL_FINGERDOWN) {
        // One finger is followed at a time. A second one that lands meanwhile is ignored, and so
        // are its moves and its lift, because its id does not match _finger.
        if (_fingerDown) {
            return Outcome::IGNORED;
        }
        _fingerDown = true;
        _finger = finger.fingerId;
    } else if (!_fingerDown || finger.fingerId != _finger) {
        return Outcome::IGNORED;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, not in window units as
    // for the mouse, hence a conversion of their own.
    Point p = _viewport.fingerToDesign(finger.x, finger.y);
    if (type == SDL_FINGERDOWN) {
        _root.pointerDown(p.x, p.y);
    } else if (type == SDL_FINGERMOTION) {
        _root.pointerMove(p.x, p.y);
    } else {
        // From here a new touch can be followed. A finger still resting from before is not picked
        // up until it is lifted and comes down again.
        _fingerDown = false;
        _root.pointerUp(p.x, p.y);
        // A lifted finger points nowhere: what it touched loses its hover look, and the next touch
        // finds its target where it lands instead of on the last one touched.
        _root.pointerMove(LIFTED_FINGER.x, LIFTED_FINGER.y);
    }
    return Outcome::HANDLED;
}

// Focus and the app lifecycle both report the change, so only a real change is passed on.
void SdlEventRouter::activate(bool active) {
    // The application's own state is compared, not a copy kept here. When focus is lost and the
    // two background events follow, the first report deactivates the app and the others end here.
    if (active == _application.isActive()) {
        return;
    }
    if (active) {
        _application.activate();
    } else {
        _application.deactivate();
    }
}

}  // namespace platform
