#include "app/Main.h"

#include "app/core/GameLoop.h"
#include "app/data/AppSettings.h"
#include "app/states/StateMenu.h"
#include "app/ui/SubMenu.h"
#include "framework/core/Q3VX_StateClass.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/device/Application.h"
#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"
#include "platform/ext/PushExtension.h"
#include "platform/ext/SocialEvent.h"

// The messenger keys are the extension's own result types, so that a result is forwarded on the
// key named like its type.
const std::array<const char*, 9> Main::FB_KEYS = {
    platform::SocialEvent::DIALOG_CANCELED,  platform::SocialEvent::DIALOG_FAILED,
    platform::SocialEvent::DIALOG_FINISHED,  platform::SocialEvent::LOGGED_IN,
    platform::SocialEvent::LOGGED_OUT,       platform::SocialEvent::LOGIN_CANCELED,
    platform::SocialEvent::LOGIN_FAILED,     platform::SocialEvent::REQUEST_FAILED,
    platform::SocialEvent::REQUEST_RESPONSE,
};

Main::Main() : Q3VX_AbstractMain(Q3VX_AbstractGameLoop::build<GameLoop>(), STAGE_WIDTH, STAGE_HEIGHT) {
    if (isInitialised()) {
        startUp();
        return;
    }
    // The base class registered its own listener first, so the stage and the input exist by the
    // time this one runs.
    _startListener = addEventListener(platform::EventType::ADDED_TO_STAGE, [this](platform::Event& event) {
        if (event.target() == this && isInitialised())
            startUp();
    });
}

Main::~Main() {
    platform::Application& application = platform::Application::instance();
    if (_keyListener)
        application.removeEventListener(_keyListener);
    if (_activateListener)
        application.removeEventListener(_activateListener);
    if (_deactivateListener)
        application.removeEventListener(_deactivateListener);
    if (auto push = _push.lock())
        push->removeListener(_pushListener);
    if (auto root = _root.lock())
        root->removeEventListener(_rootKeyListener);
}

void Main::startUp() {
    if (_started)
        return;
    _started = true;
    if (_startListener) {
        removeEventListener(_startListener);
        _startListener = 0;
    }
    Q3VX_Console& console = Q3VX_Console::getInstance();
    console.setDebugEnabled(false);
    // A developer installation may ask for the console all the same.
    if (AppSettings::getInstance().settings().debug)
        console.setDebugEnabled(true);
    // The design area is stretched to the screen, top-left anchored, proportions not kept: the
    // back ends map the 640 x 1136 root onto the whole window or frame that way.
    keepAwake();
    platform::Application& application = platform::Application::instance();
    _keyListener =
        application.addEventListener(platform::EventType::KEY_DOWN, [this](platform::Event& event) {
            if (auto* key = dynamic_cast<platform::KeyEvent*>(&event))
                onKeyDown(*key);
        });
    _activateListener = application.addEventListener(platform::EventType::ACTIVATE,
                                                     [this](platform::Event&) { keepAwake(); });
    _deactivateListener = application.addEventListener(platform::EventType::DEACTIVATE,
                                                       [this](platform::Event&) { keepAwake(); });
    if (platform::DisplayRoot* root = this->root()) {
        // The root may outlive this object without being held by a shared_ptr: the listener then
        // finds this object gone and does nothing.
        std::weak_ptr<platform::EventDispatcher> self = weak_from_this();
        _rootKeyListener =
            root->addEventListener(platform::EventType::KEY_DOWN, [this, self](platform::Event& event) {
                auto* key = dynamic_cast<platform::KeyEvent*>(&event);
                if (key && self.lock())
                    onRootKeyDown(*key);
            });
        _root = root->weak_from_this();
    }
    registerMessengerKeys();
    registerPush();
}

void Main::onRootKeyDown(platform::KeyEvent& event) {
    if (event.ctrlKey && !event.altKey && event.keyCode == Q3VX_KeyCodes::KEY_Q) {
        event.preventDefault();
        platform::Application::instance().services().exit();
    }
}

void Main::keepAwake() {
    platform::Application::instance().setKeepAwake(true);
}

void Main::onKeyDown(platform::KeyEvent& event) {
    if (event.keyCode == platform::Application::KEY_MENU) {
        SubMenu& menu = SubMenu::getInstance();
        if (!menu.isOpen())
            menu.open();
        else
            menu.close();
        return;
    }
    if (event.keyCode == platform::Application::KEY_BACK) {
        SubMenu::getInstance().close();
        if (_gameLoop)
            _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
        // The app never ends on Back: the key always leads to the main menu.
        event.preventDefault();
        event.stopImmediatePropagation();
    }
}

void Main::registerMessengerKeys() {
    Q3VX_Messenger& messenger = Q3VX_Messenger::getInstance();
    for (const char* key : FB_KEYS)
        messenger.registerKey(key, false);
}

void Main::registerPush() {
    auto push = platform::PushExtension::device();
    if (!push || !push->isSupported() || !push->isAvailable())
        return;
    const platform::Settings& settings = AppSettings::getInstance().settings();
    const std::string& appId = settings.pushAppId;
    const std::string& sender = settings.pushSenderNumber;
    if (appId == platform::Settings::PUSH_APP_ID_PLACEHOLDER ||
        sender == platform::Settings::PUSH_SENDER_PLACEHOLDER)
        return;
    _pushRegistered = push->init(appId, sender, true);
    // The five events (alert dismissed, foreground notification, opened from a notification,
    // token registered, registration failed) are heard and deliberately left without action.
    _pushListener = push->addListener([this](const platform::PushEvent& event) { onPushEvent(event); });
    _push = push;
}

void Main::onPushEvent(const platform::PushEvent&) {}
