#pragma once

#include <array>
#include <memory>

#include "framework/core/Q3VX_AbstractMain.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class KeyEvent;
struct PushEvent;
class PushExtension;
}  // namespace platform

// The app's root object. Its constructor builds the app's game loop and hands it, with the design
// size, to the framework root; once the object is on the display root (the entry adds it at once)
// it switches the console's debugging off, has the design area stretched to the screen, keeps the
// device awake, listens for the device keys and for activation, registers the nine social-network
// message keys and registers for push notifications. On a desktop keyboard Ctrl+Q ends the app
// (the entry then flushes the store, as on closing the window).
//
//     auto main = std::make_shared<Main>();
//     backend.root().addChild(main);
class Main : public Q3VX_AbstractMain {
public:
    static constexpr std::int32_t STAGE_WIDTH = 640;
    static constexpr std::int32_t STAGE_HEIGHT = 1136;

    // The messenger keys of the social-network results, in registration order.
    static const std::array<const char*, 9> FB_KEYS;

    Main();
    ~Main() override;

    // The app's loop (the scenario driver and tests read its current state).
    const std::shared_ptr<Q3VX_AbstractGameLoop>& gameLoop() const { return _gameLoop; }
    // Whether the push service was initialised by this run.
    bool pushRegistered() const { return _pushRegistered; }

private:
    // Start-up after the framework root has set up the stage and the input.
    void startUp();
    void onKeyDown(platform::KeyEvent& event);
    void onRootKeyDown(platform::KeyEvent& event);
    void keepAwake();
    void registerMessengerKeys();
    void registerPush();
    void onPushEvent(const platform::PushEvent& event);

    bool _started = false;
    bool _pushRegistered = false;
    platform::EventDispatcher::ListenerId _startListener = 0;
    platform::EventDispatcher::ListenerId _keyListener = 0;
    platform::EventDispatcher::ListenerId _rootKeyListener = 0;
    std::weak_ptr<platform::EventDispatcher> _root;  // where _rootKeyListener is
    platform::EventDispatcher::ListenerId _activateListener = 0;
    platform::EventDispatcher::ListenerId _deactivateListener = 0;
    std::uint64_t _pushListener = 0;
    std::weak_ptr<platform::PushExtension> _push;  // the extension the listener is on
};
