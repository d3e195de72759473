/*
 * Feeds hand-made SDL events to the router and checks both the outcome it returns and what arrives
 * at the display root, the application, the key listener and the device services. Pointer input
 * passes through the viewport, which turns it into design units. Keys go to the root, to the
 * application or, for Escape, to the root first and then to the application as Back. The
 * application is a singleton, so its services and its active state are shared between tests, while
 * the root, viewport and router are new for each one.
 */
#include "platform/backend/SdlEventRouter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Application.h"
#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"

using namespace platform;
using Outcome = SdlEventRouter::Outcome;

namespace {

// Finger positions are fractions of the window from 0 to 1, as SDL reports them. The default touch
// id is an ordinary device; passing SDL_MOUSE_TOUCHID instead makes a touch that SDL derived from
// the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
              bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// A 360 × 640 window over the 640 × 1136 design area.
class SdlEventRouterTest : public ::testing::Test {
protected:
    SdlEventRouterTest() : _viewport(640, 1136), _router(_root, Application::instance(), _viewport) {
        // The size is set after the router was built with this viewport, so the mouse test passes
        // only if the router sees later changes to it.
        _viewport.setWindowSize(360, 640, 360, 640);
        Application::instance().setServices(&_services);
    }
    // The singleton outlives the fixture, so it must let go of the services before they are
    // destroyed with the other members.
    ~SdlEventRouterTest() override { Application::instance().setServices(nullptr); }

    // Declared before the router, as is the viewport, because members are initialised in
    // declaration order and the router's constructor takes both.
    DisplayRoot _root{640, 1136};
    SdlViewport _viewport;
    SdlEventRouter _router;
    DeviceServices _services;
};

TEST_F(SdlEventRouterTest, theFirstFingerDrivesThePointerAndSynthesisedEventsAreDropped) {
    EXPECT_EQ(_router.route(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f)), Outcome::HANDLED);
    EXPECT_TRUE(_root.isPointerDown());
    // 0.25 × 640 = 160 across and 0.5 × 1136 = 568 down; the window's own size plays no part for
    // fingers.
    EXPECT_DOUBLE_EQ(_root.mouseX(), 160);
    EXPECT_DOUBLE_EQ(_root.mouseY(), 568);

    // A second finger, and the mouse events SDL makes of the touch, change nothing.
    EXPECT_EQ(_router.route(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)), Outcome::IGNORED);
    EXPECT_EQ(_router.route(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f)), Outcome::IGNORED);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEMOTION;
    // This id marks a mouse event that SDL made from a touch. Handling it too would apply the same
    // touch twice.
    mouse.motion.which = SDL_TOUCH_MOUSEID;
    mouse.motion.x = 300;
    mouse.motion.y = 600;
    EXPECT_EQ(_router.route(mouse), Outcome::IGNORED);
    EXPECT_EQ(_router.route(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)), Outcome::IGNORED);
    // Still the first finger's place, after the second finger, the derived mouse event and the
    // derived touch.
    EXPECT_DOUBLE_EQ(_root.mouseX(), 160);

    EXPECT_EQ(_router.route(finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f)), Outcome::HANDLED);
    EXPECT_DOUBLE_EQ(_root.mouseX(), 320);
    EXPECT_DOUBLE_EQ(_root.mouseY(), 284);
    EXPECT_EQ(_router.route(finger(SDL_FINGERUP, 7, 0.5f, 0.25f)), Outcome::HANDLED);
    EXPECT_FALSE(_root.isPointerDown());
    // Once the first finger is lifted the next one takes over.
    EXPECT_EQ(_router.route(finger(SDL_FINGERDOWN, 8, 1.0f, 1.0f)), Outcome::HANDLED);
    EXPECT_DOUBLE_EQ(_root.mouseX(), 640);
}

TEST_F(SdlEventRouterTest, mousePositionsAreScaledToDesignUnits) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // Mouse positions are in window units: 90 × 640 / 360 = 160 and 320 × 1136 / 640 = 568.
    press.button.x = 90;
    press.button.y = 320;
    EXPECT_EQ(_router.route(press), Outcome::HANDLED);
    EXPECT_TRUE(_root.isPointerDown());
    EXPECT_DOUBLE_EQ(_root.mouseX(), 160);
    EXPECT_DOUBLE_EQ(_root.mouseY(), 568);
    press.type = SDL_MOUSEBUTTONUP;
    // A right-button release while the left is still held must not end the press.
    press.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(_router.route(press), Outcome::IGNORED);
    EXPECT_TRUE(_root.isPointerDown()) << "only the left button is the pointer";
}

TEST_F(SdlEventRouterTest, keysReachTheRootWithVirtualKeyCodesAndModifiers) {
    std::vector<KeyEvent> seen;
    // Each event is copied, since the checks run after the routing has returned.
    _root.addEventListener(EventType::KEY_DOWN, [&](Event& e) { seen.push_back(static_cast<KeyEvent&>(e)); });
    std::vector<std::pair<unsigned, bool>> heard;
    _router.setKeyListener([&](unsigned code, bool down) { heard.emplace_back(code, down); });

    // The key code stays 65 with or without Shift; only the character code follows Shift and
    // becomes 'A'.
    _router.route(key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_LCTRL));
    _router.route(key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE));
    _router.route(key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, true));
    _router.route(key(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].keyCode, 65u);
    EXPECT_EQ(seen[0].charCode, unsigned('A'));
    EXPECT_TRUE(seen[0].shiftKey);
    EXPECT_TRUE(seen[0].ctrlKey);
    EXPECT_FALSE(seen[0].altKey);
    EXPECT_EQ(seen[1].keyCode, 32u);
    EXPECT_EQ(seen[2].keyCode, 32u) << "a held key repeats its key-down";
    using Heard = std::vector<std::pair<unsigned, bool>>;
    EXPECT_EQ(heard, (Heard{{65, true}, {32, true}, {32, false}}))
        << "the tilt hears presses and releases only";
}

TEST_F(SdlEventRouterTest, backAndMenuGoToTheApplicationOnly) {
    std::vector<unsigned> rootKeys, deviceKeys;
    _root.addEventListener(EventType::KEY_DOWN,
                           [&](Event& e) { rootKeys.push_back(static_cast<KeyEvent&>(e).keyCode); });
    auto listener = Application::instance().addEventListener(
        EventType::KEY_DOWN, [&](Event& e) { deviceKeys.push_back(static_cast<KeyEvent&>(e).keyCode); });

    // F1 stands in for the Menu key, so both presses arrive as KEY_MENU.
    _router.route(key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1));
    _router.route(key(SDL_KEYDOWN, SDLK_MENU, SDL_SCANCODE_MENU));
    // Checked before Back is sent, because Back sets the same flag.
    EXPECT_FALSE(_services.exitRequested) << "Menu has no default action";
    _router.route(key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
    // The repeat of a held Back is not passed on: four routed events give three codes.
    _router.route(key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KMOD_NONE, true));
    Application::instance().removeEventListener(listener);

    EXPECT_EQ(deviceKeys,
              (std::vector<unsigned>{Application::KEY_MENU, Application::KEY_MENU, Application::KEY_BACK}));
    EXPECT_TRUE(rootKeys.empty());
    EXPECT_TRUE(_services.exitRequested) << "Back's default action ends the app";
}

TEST_F(SdlEventRouterTest, escapeIsBackUnlessTheRootTakesIt) {
    bool take = false;
    std::vector<unsigned> rootKeys;
    // The root sees Escape as code 27 and claims it by preventing the default, which the test
    // switches on and off through "take".
    _root.addEventListener(EventType::KEY_DOWN, [&](Event& e) {
        rootKeys.push_back(static_cast<KeyEvent&>(e).keyCode);
        if (take)
            e.preventDefault();
    });
    using Device = std::vector<std::pair<std::string, unsigned>>;
    Device device;
    for (const char* type : {EventType::KEY_DOWN, EventType::KEY_UP})
        Application::instance().addEventListener(type, [&](Event& e) {
            device.emplace_back(e.type(), static_cast<KeyEvent&>(e).keyCode);
            // Prevents Back's default action, so that exitRequested stays false to the end of the
            // test.
            e.preventDefault();
        });

    _router.route(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    _router.route(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, true));
    _router.route(key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    // The root is offered the press and the repeat, whereas the application gets Back once down
    // and once up.
    EXPECT_EQ(rootKeys, (std::vector<unsigned>{27, 27}));
    EXPECT_EQ(device, (Device{{EventType::KEY_DOWN, Application::KEY_BACK},
                              {EventType::KEY_UP, Application::KEY_BACK}}))
        << "an untaken Escape is one press of Back";

    // Taken by the press, the release is not Back either, even when nothing takes the repeats.
    device.clear();
    take = true;
    _router.route(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    // Only the first press is claimed. What was decided there has to hold until the key is
    // released, otherwise the repeat or the release would reach the application as half a press of
    // Back.
    take = false;
    _router.route(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, true));
    _router.route(key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(device.empty());
    EXPECT_FALSE(_services.exitRequested);
}

TEST_F(SdlEventRouterTest, focusAndLifecycleActivateAndDeactivateOnce) {
    int activations = 0, deactivations = 0;
    Application::instance().addEventListener(EventType::ACTIVATE, [&](Event&) { ++activations; });
    Application::instance().addEventListener(EventType::DEACTIVATE, [&](Event&) { ++deactivations; });
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;

    // Losing the focus and going to the background both deactivate, and on a phone they can come
    // together. The second finds the application already inactive and must not notify again; the
    // way back works the same.
    _router.route(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    _router.route(background);
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(Application::instance().isActive());
    _router.route(foreground);
    _router.route(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(Application::instance().isActive());

    // Closing and resizing are reported through the outcome, for the caller to act on.
    EXPECT_EQ(_router.route(windowEvent(SDL_WINDOWEVENT_CLOSE)), Outcome::CLOSE);
    EXPECT_EQ(_router.route(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), Outcome::RESIZED);
}

TEST_F(SdlEventRouterTest, typedTextReachesTheRoot) {
    std::string typed;
    _root.addEventListener(EventType::TEXT_INPUT,
                           [&](Event& e) { typed += static_cast<TextEvent&>(e).text; });
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL delivers text as UTF-8 in a fixed array inside the event; these three characters take 1
    // + 2 + 3 bytes plus the terminator.
    std::strcpy(text.text.text, "añ€");
    _router.route(text);
    EXPECT_EQ(typed, "añ€");
}

}  // namespace
