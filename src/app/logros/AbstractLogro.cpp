/*
 * Carries one achievement item from its clip to its shares. build() binds the clip's children,
 * makes the buttons, subscribes and then calls checkLogro(), whose verdict comes back through
 * decide() to one of two looks. A press travels from onButton() to a share through
 * FacebookManager. The looks, presses and shares all return early once _destroyed is set, because
 * destroy() drops the buttons and clips they work on.
 */
#include "app/logros/AbstractLogro.h"

#include <utility>

#include "app/logros/LogrosReglas.h"
#include "app/logros/ShareOutcome.h"
#include "app/utils/social/FacebookManager.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/ext/SocialEvent.h"
#include "platform/tween/TweenEngine.h"

namespace {

// The two profile results the items listen to; neither concerns them.
constexpr const char* SUSCRIPTIONS[] = {platform::SocialEvent::REQUEST_FAILED,
                                        platform::SocialEvent::REQUEST_RESPONSE};
// Subscribing and unsubscribing both pass this name along with `this`. The removal has no function
// to offer, so the name must be the same in both.
constexpr const char* CALLBACK_NAME = "AbstractLogro::onRequestResult";

}  // namespace

AbstractLogro::AbstractLogro(std::int32_t logroId, std::shared_ptr<platform::Clip> clip)
    : _logroId(logroId), _clip(std::move(clip)) {}

// Inside a destructor the call resolves to this class's own destroy(). After an explicit destroy()
// it returns at the flag.
AbstractLogro::~AbstractLogro() {
    destroy();
}

void AbstractLogro::build() {
    // A missing clip is logged but does not stop the build: the child pointers stay null, and the
    // later code tests them before use.
    if (!_clip) {
        Q3VX_Console::getInstance().addLog(
            "AbstractLogro::build", "The strip has no clip for achievement " + std::to_string(_logroId),
            Q3VX_ConsoleMessageTypes::ERROR);
    } else {
        _tfName = _clip->getChildAs<platform::TextField>("tfName");
        _mcActive = _clip->getChildByName("mcActive");
        _mcInactive = _clip->getChildByName("mcInactive");
    }
    makeButtons();
    suscribeMessages();
    if (_tfName)
        _tfName->setText(LogrosReglas::titulo(_logroId));
    // Must come last: the verdict shows or hides the buttons and may recolour the title, so both
    // have to be in place.
    checkLogro();
}

void AbstractLogro::makeButtons() {
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    auto buttonClip = [this](const char* name) {
        return _clip ? _clip->getChildAs<platform::Clip>(name) : nullptr;
    };
    // The buttons are made even when their clip is null, which lets activeLogro() and
    // deactivelogro() call them without a test.
    _btnFb = std::make_shared<Q3VX_GenericButton>("fb", buttonClip("btnFb"), callback);
    _btnTw = std::make_shared<Q3VX_GenericButton>("tw", buttonClip("btnTw"), callback);
    _btnFb->hide();
    _btnTw->hide();
}

void AbstractLogro::suscribeMessages() {
    auto& messenger = Q3VX_Messenger::getInstance();
    for (const char* key : SUSCRIPTIONS)
        messenger.suscribe(key, Q3VX_MessageCallback(this, CALLBACK_NAME, [](const std::any&) {}));
    _suscribed = true;
}

void AbstractLogro::unsuscribeMessages() {
    if (!_suscribed)
        return;
    // The flag is set only by suscribeMessages(), so an item destroyed before build() has nothing
    // to remove, and a second call does nothing.
    _suscribed = false;
    auto& messenger = Q3VX_Messenger::getInstance();
    for (const char* key : SUSCRIPTIONS)
        messenger.unsuscribe(key, Q3VX_MessageCallback(this, CALLBACK_NAME, nullptr));
}

void AbstractLogro::decide(bool unlocked) {
    if (unlocked)
        activeLogro();
    else
        deactivelogro();
}

void AbstractLogro::activeLogro() {
    if (_destroyed)
        return;
    if (_mcActive)
        _mcActive->setVisible(true);
    if (_mcInactive)
        _mcInactive->setVisible(false);
    // Support is asked each time the unlocked look is applied; without it the buttons keep the
    // hidden state makeButtons() gave them.
    if (FacebookManager::getInstance().isSupported()) {
        _btnFb->show();
        _btnTw->show();
    }
}

void AbstractLogro::deactivelogro() {
    if (_destroyed)
        return;
    if (_mcActive)
        _mcActive->setVisible(false);
    if (_mcInactive)
        _mcInactive->setVisible(true);
    _btnFb->hide();
    _btnTw->hide();
    if (_tfName)
        _tfName->setTextColor(LOCKED_COLOR);
}

void AbstractLogro::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    // Only the press itself shares. Other reports of the button are ignored, so one tap does not
    // share again on release.
    if (kind != Q3VX_GenericButton::MOUSE_DOWN || _destroyed)
        return;
    showPressed(button->source());
    if (button->id() == "fb")
        postToFacebook();
    else if (button->id() == "tw")
        postToTwitter();
}

void AbstractLogro::showPressed(const std::shared_ptr<platform::Clip>& buttonClip) {
    if (!buttonClip)
        return;
    buttonClip->gotoAndStop(2);
    // Owned by the button's clip: destroy() cancels it, and it dies with the clip.
    std::weak_ptr<platform::Clip> weak = buttonClip;
    platform::TweenEngine::instance().delayedCall(
        PRESSED_S,
        [weak] {
            // The weak pointer keeps the waiting call from holding the clip alive; if the clip has
            // gone by then, the reset is skipped.
            if (auto clip = weak.lock())
                clip->gotoAndStop(1);
        },
        buttonClip);
}

std::string AbstractLogro::shareText() const {
    // The text field wins over the rules' title, so the share matches what the list shows; the
    // rules serve only an item without the field.
    return SHARE_TEXT + (_tfName ? _tfName->text() : LogrosReglas::titulo(_logroId));
}

void AbstractLogro::postToFacebook() {
    if (_destroyed)
        return;
    FacebookManager::getInstance().postFacebook2(shareText(), std::to_string(_logroId));
}

std::shared_ptr<platform::BitmapData> AbstractLogro::drawCard() const {
    auto card = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(CARD_SYMBOL);
    if (!card) {
        Q3VX_Console::getInstance().addLog(
            "AbstractLogro::postToTwitter",
            std::string("The artwork has no ") + CARD_SYMBOL + "; the tweet goes without a picture",
            Q3VX_ConsoleMessageTypes::ERROR);
        // A null picture is a valid result: postToTwitter() still opens the tweet and reports it
        // as sent without a card.
        return nullptr;
    }
    if (auto titulo = card->getChildAs<platform::TextField>("tfTitulo"))
        titulo->setText(_tfName ? _tfName->text() : LogrosReglas::titulo(_logroId));
    // The achievement number is used directly as the frame number, so achievement 10 stops on
    // frame 10; the emblem's frames must keep that order.
    if (auto emblema = card->getChildAs<platform::Clip>("mcEmblema"))
        emblema->gotoAndStop(_logroId);
    auto image = platform::BitmapData::create(CARD_WIDTH, CARD_HEIGHT, false, 0xFFFFFFFF);
    image->draw(*card, platform::Matrix(), true);
    return image;
}

void AbstractLogro::postToTwitter() {
    if (_destroyed)
        return;
    auto card = drawCard();
    // Noted before the move, since a moved-from shared_ptr is null and the outcome would then be
    // reported as having no picture.
    const bool withCard = card != nullptr;
    FacebookManager::getInstance().postTwitter(shareText(), std::move(card));
    ShareOutcome::twitterOpened(withCard);
}

void AbstractLogro::destroy() {
    if (_destroyed)
        return;
    // Set before the teardown, so a call that comes back into this object meanwhile returns at
    // once.
    _destroyed = true;
    unsuscribeMessages();
    // The list holds copies of the two pointers, which keeps the buttons alive through the loop.
    // They are null if build() never ran.
    for (const auto& button : {_btnFb, _btnTw}) {
        if (!button)
            continue;
        // Cancels the pending return to frame 1 while the button can still name its clip, hence
        // before button->destroy().
        if (button->source())
            platform::TweenEngine::instance().killTweensOf(button->source().get());
        button->destroy();
    }
    _btnFb.reset();
    _btnTw.reset();
    _tfName.reset();
    _mcActive.reset();
    _mcInactive.reset();
    // Gives up only this item's reference; the clip is not taken off the strip here.
    _clip.reset();
}
