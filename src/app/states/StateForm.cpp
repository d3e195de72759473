#include "app/states/StateForm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/data/AppSettings.h"
#include "app/states/StateMenu.h"
#include "app/utils/DateUtils.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/net/HttpClient.h"

#include "app/ui/InputTextDialog.h"

namespace {
constexpr const char* SYMBOL = "A_RegistroInicial";
}

StateForm::StateForm(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateForm::create() {
    _artwork = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(SYMBOL);
    if (!_artwork) {
        Q3VX_Console::getInstance().addLog("StateForm::create", "The artwork has no A_RegistroInicial",
                                           Q3VX_ConsoleMessageTypes::ERROR);
        _artwork = std::make_shared<platform::Clip>();
    }
    Q3VX_Stage::getInstance().addElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND, true);

    _tfPeso = _artwork->getChildAs<platform::TextField>("tfPeso");
    _tfEmail = _artwork->getChildAs<platform::TextField>("tfEmail");
    listenForFocus(_tfPeso, PESO_DIALOG_TITLE, PESO_DIALOG_RESTRICT, PESO_DIALOG_MAX_CHARS, _pesoFocus);
    listenForFocus(_tfEmail, EMAIL_DIALOG_TITLE, EMAIL_DIALOG_RESTRICT, EMAIL_DIALOG_MAX_CHARS, _emailFocus);
    if (_tfPeso) {
        _tfPeso->setText("");
        _tfPeso->setRestrict(PESO_RESTRICT);
        _tfPeso->setMaxChars(PESO_MAX_CHARS);
    }
    if (_tfEmail)
        _tfEmail->setText("");

    _btnGuardar = std::make_shared<Q3VX_GenericButton>(
        "guardar", _artwork->getChildAs<platform::Clip>("btnGuardar"),
        [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });

    ScreenTransition::getInstance().animateScreen();
}

void StateForm::listenForFocus(const std::shared_ptr<platform::TextField>& field, const std::string& title,
                               const std::string& allowed, int maxChars,
                               platform::EventDispatcher::ListenerId& id) {
    if (!field)
        return;
    std::weak_ptr<platform::TextField> weak = field;
    id = field->addEventListener(
        platform::EventType::FOCUS_IN, [weak, title, allowed, maxChars](platform::Event&) {
            auto target = weak.lock();
            if (!target)
                return;
            InputTextDialog::getInstance().openDialog(target, title, allowed, maxChars);
        });
}

void StateForm::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button->id() == "guardar" && !_destroyed)
        save();
}

bool StateForm::validEmail(const std::string& email) {
    return email.find('@') != std::string::npos && email.find('.') != std::string::npos;
}

std::optional<std::int32_t> StateForm::storedWeight(const std::string& peso) {
    auto value = NumberText::read(peso);
    if (!value)
        return std::nullopt;
    // Cut toward zero, kept inside the 32-bit range (the field is too short to leave it).
    const double whole = std::trunc(*value);
    constexpr double LOW = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGH = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(whole, LOW, HIGH));
}

platform::HttpRequest StateForm::registrationRequest(const std::string& email, const std::string& peso) {
    platform::HttpRequest request(AppSettings::getInstance().settings().server + REQUEST_PATH);
    request.variables = {{"mail", email}, {"weight", peso}};
    auto& storage = LocalStorage::getInstance();
    // The server's "height" variable carries the Facebook display name.
    if (storage.loginMethod() == "facebook")
        request.variables.emplace_back("height", storage.fbName);
    return request;
}

void StateForm::save() {
    const std::string email = _tfEmail ? _tfEmail->text() : "";
    const std::string peso = _tfPeso ? _tfPeso->text() : "";
    if (email.empty() || !validEmail(email))
        return;
    const auto weight = storedWeight(peso);
    if (!weight)
        return;

    // Nothing waits for the answer: the registration is stored locally whatever the server does.
    platform::HttpClient::instance().get(registrationRequest(email, peso),
                                         {[](const platform::HttpResult&) {}, {}});

    const std::string today = DateUtils::getFormattedDate();
    auto& storage = LocalStorage::getInstance();
    storage.setBasicData(*weight, email, today);
    storage.setPeso(*weight, today);
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StateForm::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    auto& transition = ScreenTransition::getInstance();
    transition.takeScreenShot();
    transition.show();
    if (_tfPeso && _pesoFocus)
        _tfPeso->removeEventListener(_pesoFocus);
    if (_tfEmail && _emailFocus)
        _tfEmail->removeEventListener(_emailFocus);
    if (_artwork)
        Q3VX_Stage::getInstance().removeElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND);
    if (_btnGuardar)
        _btnGuardar->destroy();
    _btnGuardar.reset();
    Q3VX_AbstractState::destroy();
}
