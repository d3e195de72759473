#include "app/states/StateEntrenarAuto.h"

#include "app/data/AppSettings.h"
#include "app/logros/LogrosCkecker.h"
#include "app/states/StateMenu.h"
#include "app/ui/InputTextDialog.h"
#include "app/ui/SubMenu.h"
#include "app/utils/DateUtils.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"
#include "platform/sensors/PhyphoxAccelerometer.h"
#include "platform/settings/SettingsFileKey.h"
#include "platform/settings/SettingsLoader.h"
#include "platform/time/Scheduler.h"

namespace {
constexpr const char* SYMBOL = "A_EntrenarAutomatico";
constexpr const char* ORIGIN = "StateEntrenarAuto";
// What an address may hold as it is typed: a host name or IPv4 address, a port, the scheme.
constexpr const char* ADDRESS_CHARS = "0-9A-Za-z.:/-";
constexpr int ADDRESS_MAX_CHARS = 80;

constexpr const char* SCHEME = "http://";
// How much of a refused address the note repeats, so that the note stays within its panel.
constexpr std::size_t REFUSED_SHOWN_CHARS = 32;

std::string withScheme(const std::string& typed) {
    return typed.find("://") == std::string::npos ? SCHEME + typed : typed;
}

std::string withoutScheme(const std::string& address) {
    return address.rfind(SCHEME, 0) == 0 ? address.substr(std::string(SCHEME).size()) : address;
}

// The first characters of `text` (whole UTF-8 sequences), with "…" when some were left out.
std::string shortened(const std::string& text, std::size_t chars) {
    std::size_t at = 0;
    for (std::size_t n = 0; at < text.size() && n < chars; ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at < text.size() ? text.substr(0, at) + "…" : text;
}
}  // namespace

StateEntrenarAuto::StateEntrenarAuto(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateEntrenarAuto::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateEntrenarAuto::create");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    // The clock starts by itself at the first repetition.
    _parts.addButton(artwork, "btnComenzar", "comenzar", callback)->hide();
    _parts.addButton(artwork, "btnGuardar", "guardar", callback);
    _parts.addButton(artwork, "btnConectarMovil", "conectar", callback, ORIGIN);
    _tfRepeticiones = FittedText(artwork->getChildAs<platform::TextField>("tfRepeticiones"));
    _counter.setTimeText(artwork->getChildAs<platform::TextField>("tfTiempo"));
    _counter.setOnCount([this](std::int32_t count) { _tfRepeticiones.setText(std::to_string(count)); });
    _counter.setOnReading([this](const platform::AccelerometerReading&) { showSettling(); });
    _counter.listen(platform::Accelerometer::device());
    showSource();
    _noteRefresh = platform::Scheduler::instance().every(NOTE_REFRESH_MS, [this] { showSource(); });
    if (auto note = artwork->getChildAs<platform::DisplayContainer>("mcAyudaMovil"))
        _tfEstadoMovil = FittedText(note->getChildAs<platform::TextField>("tfEstadoMovil"));
    showSettling();
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateEntrenarAuto::showSource() {
    const auto& artwork = _parts.artwork();
    const auto& source = _counter.source();
    const bool supported = source && source->isSupported();
    const bool keyboard = std::dynamic_pointer_cast<platform::KeyboardTiltAccelerometer>(source) != nullptr;
    auto show = [&artwork](const char* name, bool visible) {
        if (auto note = artwork->getChildByName(name))
            note->setVisible(visible);
    };
    const std::string note = !_refused.empty() ? _refused : source ? source->note() : "";
    show("mcAyudaMovil", note.empty() && supported && !keyboard);
    show("mcAyudaTeclado", note.empty() && supported && keyboard);
    show("mcAyudaSinSensor", note.empty() && !supported);
    show("mcAyudaPhyphox", !note.empty());
    if (!note.empty())
        showNote(source && !source->displayName().empty() ? source->displayName() : "MÓVIL", note);
}

void StateEntrenarAuto::showNote(const std::string& title, const std::string& note) {
    auto panel = ScreenParts::child<platform::DisplayContainer>(_parts.artwork(), "mcAyudaPhyphox", ORIGIN);
    if (!panel)
        return;
    for (auto [name, text] : {std::pair{"tfTituloMovil", &title}, std::pair{"tfAvisoMovil", &note}}) {
        auto field = ScreenParts::child<platform::TextField>(panel, name, ORIGIN);
        if (field && field->text() != *text)
            field->setText(*text);
    }
}

void StateEntrenarAuto::askForPhone() {
    auto field = ScreenParts::child<platform::TextField>(_parts.artwork(), "tfDireccionMovil", ORIGIN);
    if (!field)
        return;
    const std::string& phone = AppSettings::getInstance().settings().phone;
    if (field->text().empty() && !phone.empty())
        field->setText(withoutScheme(phone));
    InputTextDialog::getInstance().openDialog(field, "IP DEL MÓVIL", ADDRESS_CHARS, ADDRESS_MAX_CHARS,
                                              [this](const std::string& typed) { connectPhone(typed); });
}

void StateEntrenarAuto::connectPhone(const std::string& typed) {
    const std::string address = withScheme(typed);
    const std::string problem = platform::PhyphoxAccelerometer::checkAddress(address);
    if (!problem.empty()) {
        _refused =
            "La dirección «" + typed + "» no sirve: escribe la que muestra phyphox, como 192.168.1.20:8080.";
        showSource();
        return;
    }
    _refused.clear();
    platform::Settings settings = AppSettings::getInstance().settings();
    settings.phone = address;
    AppSettings::getInstance().setSettings(settings);
    // Only a windowed run keeps it: tests and scenarios never write the user's file.
    if (!settings.headless) {
        const std::string file = settings.settingsFile.empty()
                                     ? platform::SettingsLoader::defaultSettingsPath()
                                     : settings.settingsFile;
        std::string error;
        if (!platform::SettingsFileKey::write(file, PHONE_KEY, address, error))
            Q3VX_Console::getInstance().addLog(ORIGIN, "The phone's address is not kept: " + error,
                                               Q3VX_ConsoleMessageTypes::WARNING);
    }
    auto phone = std::make_shared<platform::PhyphoxAccelerometer>(address);
    platform::Accelerometer::setDevice(phone);
    _counter.listen(phone);
    showSource();
}

void StateEntrenarAuto::showSettling() {
    const auto& detector = _counter.detector();
    if (detector.counting() != RepetitionDetector::Counting::SMOOTHED)
        return;
    const Settling settling = detector.isSettled() ? Settling::READY : Settling::WAITING;
    if (settling == _settlingShown)
        return;
    _settlingShown = settling;
    _tfEstadoMovil.setText(settling == Settling::READY ? "LISTO" : "COLOCA EL MÓVIL EN EL APARATO");
}

void StateEntrenarAuto::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    if (button->id() == "guardar" && !_saved)
        save();
    else if (button->id() == "conectar")
        askForPhone();
}

void StateEntrenarAuto::save() {
    _saved = true;
    _counter.stop();
    if (repeticiones() != 0) {
        LocalStorage::getInstance().setSerie(repeticiones(), seconds(), DateUtils::getFormattedDate());
        LogrosCkecker::getInstance().checkLogros();
    }
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StateEntrenarAuto::destroy() {
    _noteRefresh = {};
    _counter.stop();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
