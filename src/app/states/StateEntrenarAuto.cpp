#include "app/states/StateEntrenarAuto.h"

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateMenu.h"
#include "app/ui/SubMenu.h"
#include "app/utils/DateUtils.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"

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
    _counter.setOnReading([this](const platform::AccelerometerReading&) { showSettling(); });
    _counter.listen(platform::Accelerometer::device());
    showSource();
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
    show("mcAyudaMovil", supported && !keyboard);
    show("mcAyudaTeclado", supported && keyboard);
    show("mcAyudaSinSensor", !supported);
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
