#include "app/states/StateEntrenarAuto.h"

#include <vector>

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateMenu.h"
#include "app/ui/SubMenu.h"
#include "app/utils/DateUtils.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "platform/display/DisplayContainer.h"

namespace {
constexpr const char* SYMBOL = "A_EntrenarAutomatico";
}

StateEntrenarAuto::StateEntrenarAuto(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateEntrenarAuto::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateEntrenarAuto::create");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    // The clock starts by itself at the first repetition.
    _parts.addButton(artwork, "btnComenzar", "comenzar", callback)->hide();
    _parts.addButton(artwork, "btnGuardar", "guardar", callback);
    _tfRepeticiones = FittedText(artwork->getChildAs<platform::TextField>("tfRepeticiones"));
    _counter.setTimeText(artwork->getChildAs<platform::TextField>("tfTiempo"));
    _counter.setOnCount([this](std::int32_t count) { _tfRepeticiones.setText(std::to_string(count)); });
    _counter.setOnSourceChange([this] { showSource(); });
    _counter.setOnReading([this](const platform::AccelerometerReading&) { showSettling(); });
    _counter.listen(platform::Accelerometer::device());
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

namespace {
constexpr const char* NOTES[] = {"mcAyudaMovil", "mcAyudaTeclado", "mcAyudaSinSensor"};
}

void StateEntrenarAuto::showSource() {
    const auto& artwork = _parts.artwork();
    const auto& source = _counter.source();
    const bool present = source && source->isSupported();
    const std::string label = source ? source->label() : "";
    // A source without a name for the user (a script's) reads as the phone on the device.
    const char* shown = !present ? NOTES[2] : source->isHardware() || label.empty() ? NOTES[0] : NOTES[1];
    for (const char* name : NOTES) {
        if (auto note = artwork->getChildByName(name))
            note->setVisible(name == shown);
    }
    _settlingShown = settling();
    std::string text = source ? source->hint() : "";
    if (text.empty() && shown == NOTES[0] && _settlingShown != Settling::NONE)
        text = _settlingShown == Settling::READY ? "LISTO" : "COLOCA EL MÓVIL EN EL APARATO";
    writeNote(shown, label, text);
}

void StateEntrenarAuto::writeNote(const std::string& name, const std::string& title,
                                  const std::string& text) {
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
    NoteText& note = found->second;
    note.title.setText(title.empty() ? note.artworkTitle : title);
    if (note.text)
        note.text->setText(text.empty() ? note.artworkText : text);
}

StateEntrenarAuto::Settling StateEntrenarAuto::settling() const {
    const auto& detector = _counter.detector();
    if (detector.counting() != RepetitionDetector::Counting::SMOOTHED)
        return Settling::NONE;
    return detector.isSettled() ? Settling::READY : Settling::WAITING;
}

void StateEntrenarAuto::showSettling() {
    if (settling() != _settlingShown)
        showSource();
}

void StateEntrenarAuto::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button->id() == "guardar" && !_saved)
        save();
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
    _counter.stop();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
