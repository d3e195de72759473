/*
 * Runs the splash and decides which screen comes next. create() builds the parts, counts the day,
 * subscribes to the social messages and, where Facebook is not supported, schedules a route out.
 * Otherwise the screen waits for a button press or a messenger callback, and each of these paths
 * ends in changeState() or in an error text. The subscriptions and the delayed route capture this,
 * so destroy() ends both before it releases the artwork.
 */
#include "app/states/StateIntro.h"

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateForm.h"
#include "app/states/StateMenu.h"
#include "app/states/StatePesoMensual.h"
#include "app/ui/SubMenu.h"
#include "app/utils/social/FacebookManager.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/ext/SocialEvent.h"
#include "platform/tween/TweenEngine.h"

namespace {
constexpr const char* SYMBOL = "A_Splash";
constexpr const char* LOGIN_METHOD_EMAIL = "email";
constexpr const char* LOGIN_METHOD_FACEBOOK = "facebook";

// The five message keys the intro listens to, with the error text each failure shows.
struct Subscription {
    // The key selects the message. The name, together with the owner, identifies the callback
    // again when it is removed.
    const char* key;
    const char* name;
};
// Both suscribeMessages() and unsuscribeMessages() walk this table, so an added row is also
// removed. A new key needs its own branch in suscribeMessages() too, or it shows the text of a
// failed login.
constexpr Subscription SUBSCRIPTIONS[] = {
    {platform::SocialEvent::LOGGED_IN, "StateIntro::onLoggedIn"},
    {platform::SocialEvent::LOGIN_FAILED, "StateIntro::onLoginFailed"},
    {platform::SocialEvent::LOGIN_CANCELED, "StateIntro::onLoginCanceled"},
    {platform::SocialEvent::REQUEST_FAILED, "StateIntro::onRequestFailed"},
    {platform::SocialEvent::REQUEST_RESPONSE, "StateIntro::onProfile"},
};

// A profile field as text: the extension may give an id as a number.
std::string textOf(const nlohmann::json& value) {
    // Strings are taken out directly because dump() would keep the JSON quotes around them.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return "";
    // A number becomes its digits: 42 gives "42".
    return value.dump();
}
}  // namespace

StateIntro::StateIntro(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

StateIntro::~StateIntro() {
    // A loop torn down without a change never calls destroy(); the messenger must not keep
    // callbacks into a dead screen.
    unsuscribeMessages();
}

void StateIntro::create() {
    // Must come first: splash() returns this artwork, and the steps below look up their children
    // in it.
    _parts.addArtwork(SYMBOL, "StateIntro::create");

    animateTitle();

    SubMenu::getInstance().setGameLoop(_gameLoop);

    makeButton("btnFacebook", "fb");
    makeButton("btnTwitter", "tw");
    makeButton("btnEmail", "email");
    // button() returns null for an id that was not made, so each use tests it.
    if (auto* tw = button("tw"))
        tw->hide();
    _tfError = splash()->getChildAs<platform::TextField>("tfError");
    if (_tfError)
        _tfError->setText("");

    // The day is counted before the check, so the check already sees today.
    LocalStorage::getInstance().saveDia();
    LogrosCkecker::getInstance().checkLogros();

    // Done whether or not Facebook is supported; only the timed route below depends on that.
    suscribeMessages();

    if (!FacebookManager::getInstance().isSupported()) {
        if (auto* fb = button("fb"))
            fb->hide();
        if (auto* email = button("email"))
            email->hide();
        // Owned by the splash, so the call is dropped with it and never reaches a dead screen.
        platform::TweenEngine::instance().delayedCall(
            ROUTE_DELAY_S, [this] { routeWithoutLogin(); }, splash());
    }
}

void StateIntro::animateTitle() {
    _title = splash()->getChildByName("titulo_app");
    if (!_title)
        return;
    // The starting values of the tween: the title grows and fades in from nothing.
    _title->setScaleX(0);
    _title->setScaleY(0);
    _title->setAlpha(0);
    platform::TweenEngine::instance().to(_title, TITLE_IN_S, {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}});
}

void StateIntro::makeButton(const std::string& childName, const std::string& id) {
    _parts.addButton(splash(), childName, id, [this](const std::string& kind, Q3VX_GenericButton* reporter) {
        onButton(kind, reporter);
    });
}

Q3VX_GenericButton* StateIntro::button(const std::string& id) const {
    for (const auto& made : _parts.buttons())
        if (made->id() == id)
            return made.get();
    return nullptr;
}

void StateIntro::onButton(const std::string& kind, Q3VX_GenericButton* reporter) {
    // Acting on one kind only keeps a single tap from starting the action twice.
    if (kind != Q3VX_GenericButton::MOUSE_DOWN)
        return;
    const std::string& id = reporter->id();
    if (id == "fb") {
        FacebookManager::getInstance().login();
    } else if (id == "email") {
        // Stored before the change of screen, and also when there is no game loop.
        LocalStorage::getInstance().setLoginMethod(LOGIN_METHOD_EMAIL);
        if (_gameLoop)
            _gameLoop->changeState(Q3VX_StateClass::of<StateForm>());
    }
    // "tw" has no action.
}

void StateIntro::suscribeMessages() {
    auto& messenger = Q3VX_Messenger::getInstance();
    for (const auto& subscription : SUBSCRIPTIONS) {
        // As a std::string the key is compared by its text, not by its pointer.
        const std::string key = subscription.key;
        // The last branch serves LOGIN_FAILED and would catch a key that has no branch of its own.
        Q3VX_MessageCallback::Function function;
        if (key == platform::SocialEvent::LOGGED_IN)
            function = [this](const std::any& payload) { onLoggedIn(payload); };
        else if (key == platform::SocialEvent::REQUEST_RESPONSE)
            function = [this](const std::any& payload) { onProfile(payload); };
        else if (key == platform::SocialEvent::LOGIN_CANCELED)
            function = [this](const std::any&) { showError(TEXT_LOGIN_CANCELED); };
        else if (key == platform::SocialEvent::REQUEST_FAILED)
            function = [this](const std::any&) { showError(TEXT_REQUEST_FAILED); };
        else
            function = [this](const std::any&) { showError(TEXT_LOGIN_FAILED); };
        messenger.suscribe(key, Q3VX_MessageCallback(this, subscription.name, std::move(function)));
    }
    _suscribed = true;
}

void StateIntro::unsuscribeMessages() {
    // Both destroy() and the destructor come here; the flag turns the second call into a no-op.
    if (!_suscribed)
        return;
    _suscribed = false;
    auto& messenger = Q3VX_Messenger::getInstance();
    // The same owner and name as in suscribeMessages(), without a function, since nothing is to be
    // called.
    for (const auto& subscription : SUBSCRIPTIONS)
        messenger.unsuscribe(subscription.key, Q3VX_MessageCallback(this, subscription.name, nullptr));
}

// The login message itself is not read; the profile is requested here and its answer arrives in
// onProfile().
void StateIntro::onLoggedIn(const std::any&) {
    FacebookManager::getInstance().getUserData();
}

void StateIntro::onProfile(const std::any& payload) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // which leads to the error text below.
    const auto* result = std::any_cast<platform::SocialEvent>(&payload);
    const nlohmann::json* profile = nullptr;
    // The type tests come before the lookups they protect. {"friends": [{"id": 7, "name": "Ana"}]}
    // yields the id "7" and the name "Ana", while an empty "friends" array leaves profile null.
    if (result && result->data.is_object() && result->data.contains("friends")) {
        const auto& friends = result->data.at("friends");
        if (friends.is_array() && !friends.empty() && friends.front().is_object())
            profile = &friends.front();
    }
    // An answer without a profile cannot sign anyone in: it is shown like a failed request and
    // nothing is stored, so the user can try again.
    if (!profile) {
        showError(TEXT_REQUEST_FAILED);
        return;
    }
    auto& storage = LocalStorage::getInstance();
    storage.setLoginMethod(LOGIN_METHOD_FACEBOOK);
    // A missing field falls back to a null value, which textOf() turns into an empty text.
    storage.fbName = textOf(profile->value("name", nlohmann::json()));
    storage.fbId = textOf(profile->value("id", nlohmann::json()));
    FacebookManager::getInstance().addMsg(storage.fbName + " : " + storage.fbId);
    if (!_gameLoop)
        return;
    if (!storage.existBasicData())
        _gameLoop->changeState(Q3VX_StateClass::of<StateForm>());
    else
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StateIntro::showError(const std::string& text) {
    if (_tfError)
        _tfError->setText(text);
}

// A user without a registration record goes to the main menu here, whereas a Facebook login would
// lead to the form.
void StateIntro::routeWithoutLogin() {
    if (!_gameLoop)
        return;
    auto& storage = LocalStorage::getInstance();
    // The weigh-in is asked for only when a registration record exists.
    if (storage.existBasicData() && storage.pedirPeso())
        _gameLoop->changeState(Q3VX_StateClass::of<StatePesoMensual>());
    else
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StateIntro::destroy() {
    unsuscribeMessages();
    // The tweens end while _title and splash() can still be reached; release() comes after them.
    auto& tweens = platform::TweenEngine::instance();
    if (_title)
        tweens.killTweensOf(_title.get());
    if (splash())
        tweens.killTweensOf(splash().get());
    _parts.release();
    Q3VX_AbstractState::destroy();
}
