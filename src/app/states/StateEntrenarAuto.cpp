/*
 * Runs a live training series from sensor readings to a stored result. create() wires three
 * inputs: the counter's callbacks, a refresh timer and the buttons. Source changes, timer ticks
 * and settling changes all end in showSource(), which picks one note and fills it through
 * showNote() or writeNote(). Button releases lead to save() or to askForPhone(), whose accepted
 * text goes to connectPhone() and swaps the source under the running counter. The timer and the
 * counter must end before the artwork is released, since their callbacks write to it.
 */
#include "app/states/StateEntrenarAuto.h"

#include <vector>

#include "app/data/AppSettings.h"
#include "app/logros/LogrosCkecker.h"
#include "app/states/StateMenu.h"
#include "app/ui/InputTextDialog.h"
#include "app/ui/SaveNotice.h"
#include "app/ui/SubMenu.h"
#include "app/ui/Toast.h"
#include "app/utils/DateUtils.h"
#include "app/utils/FieldCheck.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/display/DisplayContainer.h"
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

// Any "://" counts as a scheme, so an address with a different one passes unchanged to the address
// check. A bare "movil" gains the SCHEME prefix.
std::string withScheme(const std::string& typed) {
    return typed.find("://") == std::string::npos ? SCHEME + typed : typed;
}

// Removes only a leading SCHEME; another scheme stays visible. What is cut here is put back by
// withScheme(), so a stored address survives being shown and accepted again.
std::string withoutScheme(const std::string& address) {
    return address.rfind(SCHEME, 0) == 0 ? address.substr(std::string(SCHEME).size()) : address;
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
    _counter.setOnSourceChange([this] { showSource(); });
    _counter.setOnReading([this](const platform::AccelerometerReading&) { showSettling(); });
    // The callbacks are set before this call because listen() reports the source once by itself,
    // and that report draws the first note.
    _counter.listen(platform::Accelerometer::device());
    // A phone on the network has its troubles without any reading coming in.
    _noteRefresh = platform::Scheduler::instance().every(NOTE_REFRESH_MS, [this] { showSource(); });
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

namespace {
// The phone's, the keyboard's, the no-sensor note, and the note of a live source's own trouble.
constexpr const char* NOTES[] = {"mcAyudaMovil", "mcAyudaTeclado", "mcAyudaSinSensor", "mcAyudaPhyphox"};
}  // namespace

// Needs the artwork from addArtwork(), which is used here without a null check. The source may be
// null and then counts as not present.
void StateEntrenarAuto::showSource() {
    const auto& artwork = _parts.artwork();
    const auto& source = _counter.source();
    const bool present = source && source->isSupported();
    const std::string label = source ? source->label() : "";
    // A live source that is there and still has something to say is in trouble (a phone on the
    // network that cannot be reached, paused, ...).
    const std::string trouble = present && source->isHardware() ? source->hint() : "";
    // A source without a name for the user (a script's) reads as the phone on the device.
    const char* shown = !trouble.empty()                        ? NOTES[3]
                        : !present                              ? NOTES[2]
                        : source->isHardware() || label.empty() ? NOTES[0]
                                                                : NOTES[1];
    // Comparing pointers is enough because shown is itself taken from NOTES. Notes missing from
    // the artwork are skipped.
    for (const char* name : NOTES) {
        if (auto note = artwork->getChildByName(name))
            note->setVisible(name == shown);
    }
    // Remembered before the early return below, so that showSettling() does not come back here on
    // each reading while trouble is shown.
    _settlingShown = settling();
    if (!trouble.empty()) {
        showNote(label.empty() ? "MÓVIL" : label, trouble);
        return;
    }
    std::string text = source ? source->hint() : "";
    if (text.empty() && shown == NOTES[0] && _settlingShown != Settling::NONE)
        text = _settlingShown == Settling::READY ? "LISTO" : "COLOCA EL MÓVIL EN EL APARATO";
    writeNote(shown, label, text);
}

void StateEntrenarAuto::writeNote(const std::string& name, const std::string& title,
                                  const std::string& text) {
    // The fields are looked up once for each note name, before anything is written, because the
    // artwork's words must be saved while they are still there. A missing note also gets an entry,
    // with no fields, so the search is not repeated.
    auto found = _notes.find(name);
    if (found == _notes.end()) {
        // The note's first text is its title, the second its explanation.
        std::vector<std::shared_ptr<platform::TextField>> texts;
        if (auto note =
                std::dynamic_pointer_cast<platform::DisplayContainer>(_parts.artwork()->getChildByName(name)))
            for (int i = 0; i < note->numChildren(); ++i)
                if (auto field = std::dynamic_pointer_cast<platform::TextField>(note->getChildAt(i)))
                    texts.push_back(field);
        NoteText fields;
        if (!texts.empty()) {
            fields.title = FittedText(texts[0]);
            fields.artworkTitle = texts[0]->text();
        }
        if (texts.size() > 1) {
            fields.text = texts[1];
            fields.artworkText = texts[1]->text();
        }
        found = _notes.emplace(name, std::move(fields)).first;
    }
    // Written only when it changes: the notes are refreshed several times a second.
    NoteText& note = found->second;
    // An empty title means the artwork's own. When a named source gives way to one without a name,
    // the old name is thus replaced and does not linger.
    const std::string& titleShown = title.empty() ? note.artworkTitle : title;
    if (titleShown != note.titleShown) {
        note.title.setText(titleShown);
        note.titleShown = titleShown;
    }
    // The explanation is compared with the field's current text, unlike the title, which is
    // compared with the remembered titleShown.
    if (note.text && note.text->text() != (text.empty() ? note.artworkText : text))
        note.text->setText(text.empty() ? note.artworkText : text);
}

// Only the smoothed counting has a settling phase to report; with any other way of counting the
// result stays NONE and the phone's note keeps its usual text.
StateEntrenarAuto::Settling StateEntrenarAuto::settling() const {
    const auto& detector = _counter.detector();
    if (detector.counting() != RepetitionDetector::Counting::SMOOTHED)
        return Settling::NONE;
    return detector.isSettled() ? Settling::READY : Settling::WAITING;
}

void StateEntrenarAuto::showNote(const std::string& title, const std::string& note) {
    auto panel = ScreenParts::child<platform::DisplayContainer>(_parts.artwork(), "mcAyudaPhyphox", ORIGIN);
    if (!panel)
        return;
    // Pointers to the two strings let one loop fill both fields without copying. Each is written
    // only when it differs, as the refresh timer repeats this call every 250 ms while trouble
    // lasts.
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
    // The stored address is only a suggestion for an empty field; text already there is kept.
    if (field->text().empty() && !phone.empty())
        field->setText(withoutScheme(phone));
    InputTextDialog::getInstance().openDialog(
        field, "IP DEL MÓVIL", ADDRESS_CHARS, ADDRESS_MAX_CHARS,
        [this](const std::string& typed) { connectPhone(typed); }, FieldCheck::phoneAddress());
}

void StateEntrenarAuto::connectPhone(const std::string& typed) {
    const std::string address = withScheme(typed);
    // The dialog's check let only a good address through; the source is made for no other.
    if (const std::string problem = platform::PhyphoxAccelerometer::checkAddress(address); !problem.empty()) {
        Q3VX_Console::getInstance().addLog(ORIGIN, "The phone's address " + address + " " + problem,
                                           Q3VX_ConsoleMessageTypes::ERROR);
        return;
    }
    // A copy is changed and handed back whole, so the other settings keep their values.
    platform::Settings settings = AppSettings::getInstance().settings();
    settings.phone = address;
    AppSettings::getInstance().setSettings(settings);
    // Only a windowed run keeps it: tests and scenarios never write the user's file.
    if (!settings.headless) {
        const std::string file = settings.settingsFile.empty()
                                     ? platform::SettingsLoader::defaultSettingsPath()
                                     : settings.settingsFile;
        std::string error;
        // A failed write only logs a warning: the address is already in the running settings, and
        // the phone is still connected below.
        if (!platform::SettingsFileKey::write(file, PHONE_KEY, address, error))
            Q3VX_Console::getInstance().addLog(ORIGIN, "The phone's address is not kept: " + error,
                                               Q3VX_ConsoleMessageTypes::WARNING);
    }
    auto phone = std::make_shared<platform::PhyphoxAccelerometer>(address);
    // Made the device as well as listened to, because create() takes its source from
    // Accelerometer::device().
    platform::Accelerometer::setDevice(phone);
    _counter.listen(phone);
    showSource();
}

// Runs after each reading but redraws only on a change; showSource() then updates _settlingShown,
// so the next equal state costs just the comparison.
void StateEntrenarAuto::showSettling() {
    if (settling() != _settlingShown)
        showSource();
}

void StateEntrenarAuto::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    if (button->id() == "guardar" && !_saved)
        save();
    else if (button->id() == "conectar")
        askForPhone();
}

// The counter stops before its values are read, so the stored count and time cannot move on. Both
// stay readable after the stop. With 13 repetitions detected, the first only starts the clock and
// 12 are stored; with one or none the count is 0 and nothing is stored.
void StateEntrenarAuto::save() {
    _saved = true;
    _counter.stop();
    if (repeticiones() != 0) {
        LocalStorage::getInstance().setSerie(repeticiones(), seconds(), DateUtils::getFormattedDate());
        // The achievement check follows the storing, so that the new series is already in place
        // when it runs.
        LogrosCkecker::getInstance().checkLogros();
        Toast::getInstance().show(SaveNotice::serie(repeticiones()));
    }
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

// The refresh timer and the counter end first, so neither rewrites a note while release() takes
// the screenshot and removes the artwork.
void StateEntrenarAuto::destroy() {
    _noteRefresh = {};
    _counter.stop();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
