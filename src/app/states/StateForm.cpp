/*
 * Checks the weight and e-mail of the registration form and, when both pass, sends them to the
 * server, stores them and opens the menu. The two fields hold the only input: save() reads them
 * anew at each release of the button, so a refused form can be completed and tried again. The
 * dialogs and save() share the e-mail check, while the weight is tested here by whether it
 * converts to a number.
 */
#include "app/states/StateForm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/data/AppSettings.h"
#include "app/states/StateMenu.h"
#include "app/utils/DateUtils.h"
#include "app/utils/FieldCheck.h"
#include "app/utils/Int32Clamp.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "platform/net/HttpClient.h"

namespace {
constexpr const char* SYMBOL = "A_RegistroInicial";
}

StateForm::StateForm(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateForm::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateForm::create");

    _tfPeso = artwork->getChildAs<platform::TextField>("tfPeso");
    _tfEmail = artwork->getChildAs<platform::TextField>("tfEmail");
    _aviso = RefusalNote(artwork->getChildAs<platform::TextField>("tfAviso"));
    _parts.openDialogOnFocus(_tfPeso, PESO_DIALOG_TITLE, PESO_DIALOG_RESTRICT, PESO_DIALOG_MAX_CHARS,
                             FieldCheck::weight());
    _parts.openDialogOnFocus(_tfEmail, EMAIL_DIALOG_TITLE, EMAIL_DIALOG_RESTRICT, EMAIL_DIALOG_MAX_CHARS,
                             FieldCheck::email());
    if (_tfPeso) {
        _tfPeso->setText("");
        // The field allows the same characters as the dialog and up to five of them, so an answer
        // of at most three from the dialog fits.
        _tfPeso->setRestrict(PESO_RESTRICT);
        _tfPeso->setMaxChars(PESO_MAX_CHARS);
    }
    if (_tfEmail)
        _tfEmail->setText("");

    _parts.addButton(artwork, "btnGuardar", "guardar",
                     [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });

    ScreenTransition::getInstance().animateScreen();
}

void StateForm::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button->id() == "guardar")
        save();
}

// The check returns the reason for a refusal, so an empty text means the e-mail is accepted.
bool StateForm::validEmail(const std::string& email) {
    return FieldCheck::email()(email).empty();
}

// "7,5" reads as 7.5 and is stored as 7; an empty text gives nullopt, which differs from a typed
// 0.
std::optional<std::int32_t> StateForm::storedWeight(const std::string& peso) {
    auto value = NumberText::read(peso);
    if (!value)
        return std::nullopt;
    // Cut toward zero, kept inside the 32-bit range (the field is too short to leave it).
    return Int32Clamp::fromDouble(*value);
}

// The weight goes out as typed, not as stored: for "7,5" the server gets "7,5" while the store
// keeps 7.
platform::HttpRequest StateForm::registrationRequest(const std::string& email, const std::string& peso) {
    platform::HttpRequest request(AppSettings::getInstance().settings().server + REQUEST_PATH);
    request.variables = {{"mail", email}, {"weight", peso}};
    auto& storage = LocalStorage::getInstance();
    // The server's "height" variable carries the Facebook display name.
    if (storage.loginMethod() == "facebook")
        request.variables.emplace_back("height", storage.fbName);
    return request;
}

// A missing field counts as an empty text and is refused like one. The request's handler captures
// nothing of this state, so an answer that arrives after the menu has opened finds nothing to
// touch.
void StateForm::save() {
    const std::string email = _tfEmail ? _tfEmail->text() : "";
    const std::string peso = _tfPeso ? _tfPeso->text() : "";
    const auto weight = storedWeight(peso);
    if (!weight || !validEmail(email)) {
        // One reason is shown at a time; when both fields are wanting, the weight comes first.
        _aviso.refuse(!weight ? FieldCheck::NO_WEIGHT : FieldCheck::NO_EMAIL);
        return;
    }

    // Nothing waits for the answer: the registration is stored locally whatever the server does.
    platform::HttpClient::instance().get(registrationRequest(email, peso),
                                         {[](const platform::HttpResult&) {}, {}});

    // The date is taken once for both records, so the registration and the first weigh-in carry
    // the same day even if midnight passes between the two calls.
    const std::string today = DateUtils::getFormattedDate();
    auto& storage = LocalStorage::getInstance();
    storage.setBasicData(*weight, email, today);
    storage.setPeso(*weight, today);
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StateForm::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
