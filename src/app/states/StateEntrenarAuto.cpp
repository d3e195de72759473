/*
 * Counts repetitions from accelerometer readings and times them with a repeating scheduler tick.
 * create() wires the screen and subscribes; each reading goes through the detector, and the first
 * one detected starts the clock. Saving and leaving both end the timer and the subscription, and
 * the _saved and _destroyed flags turn away late readings and button releases.
 */
#include "app/states/StateEntrenarAuto.h"

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateMenu.h"
#include "app/ui/SubMenu.h"
#include "app/utils/DateUtils.h"
#include "app/utils/ElapsedTime.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"

namespace {
constexpr const char* SYMBOL = "A_EntrenarAutomatico";
}

StateEntrenarAuto::StateEntrenarAuto(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

// The timer and listener callbacks capture this, so both must be gone before the object is, even
// if destroy() never ran. Repeating the stops is harmless because each zeroes its id.
StateEntrenarAuto::~StateEntrenarAuto() {
    stopTimer();
    stopListening();
}

void StateEntrenarAuto::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateEntrenarAuto::create");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    // The clock starts by itself at the first repetition.
    _parts.addButton(artwork, "btnComenzar", "comenzar", callback)->hide();
    _parts.addButton(artwork, "btnGuardar", "guardar", callback);
    _tfRepeticiones = FittedText(artwork->getChildAs<platform::TextField>("tfRepeticiones"));
    _tfTiempo = artwork->getChildAs<platform::TextField>("tfTiempo");
    _accelerometer = platform::Accelerometer::device();
    if (_accelerometer)
        _listener = _accelerometer->addListener(
            [this](const platform::AccelerometerReading& reading) { onReading(reading); });
    // Needs _accelerometer assigned first, since the choice of note depends on it.
    showSource();
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

// Exactly one note ends up visible. With no accelerometer the cast also yields null, so supported
// and keyboard are both false and mcAyudaSinSensor is shown.
void StateEntrenarAuto::showSource() {
    const auto& artwork = _parts.artwork();
    const bool supported = _accelerometer && _accelerometer->isSupported();
    const bool keyboard =
        std::dynamic_pointer_cast<platform::KeyboardTiltAccelerometer>(_accelerometer) != nullptr;
    auto show = [&artwork](const char* name, bool visible) {
        if (auto note = artwork->getChildByName(name))
            note->setVisible(visible);
    };
    show("mcAyudaMovil", supported && !keyboard);
    show("mcAyudaTeclado", supported && keyboard);
    show("mcAyudaSinSensor", !supported);
}

void StateEntrenarAuto::onReading(const platform::AccelerometerReading& reading) {
    if (_saved || _destroyed)
        return;
    // The reading's own timestamp is passed on, not the time of this call.
    if (_detector.addReading(reading.z, reading.timeMs)) {
        ++_repeticiones;
        showCount();
    }
    // The repetition that starts the clock is not one of the series.
    if (!timerRunning() && _repeticiones > 0) {
        // The first detection takes the count from 0 to 1 and back to 0 here; the second finds the
        // timer running and leaves 1.
        --_repeticiones;
        showCount();
        startTimer();
    }
}

void StateEntrenarAuto::showCount() {
    _tfRepeticiones.setText(std::to_string(_repeticiones));
}

void StateEntrenarAuto::startTimer() {
    _timer = platform::Scheduler::instance().setInterval(TICK_MS, [this] { onTick(); });
}

void StateEntrenarAuto::stopTimer() {
    if (_timer != 0)
        platform::Scheduler::instance().cancel(_timer);
    // Zero is what timerRunning() reads as stopped, so the id must be cleared along with the
    // cancel.
    _timer = 0;
}

void StateEntrenarAuto::stopListening() {
    if (_accelerometer && _listener != 0)
        _accelerometer->removeListener(_listener);
    _listener = 0;
}

void StateEntrenarAuto::onTick() {
    ++_seconds;
    if (_tfTiempo)
        _tfTiempo->setText(ElapsedTime::format(_seconds));
}

void StateEntrenarAuto::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button->id() == "guardar" && !_destroyed && !_saved)
        save();
}

void StateEntrenarAuto::save() {
    // Set before anything else, so another release of the button cannot store the series twice.
    _saved = true;
    stopTimer();
    stopListening();
    // A clock that was started but followed by no further repetition leaves 0 here, and nothing is
    // stored.
    if (_repeticiones != 0) {
        LocalStorage::getInstance().setSerie(_repeticiones, _seconds, DateUtils::getFormattedDate());
        // Runs after setSerie so that the new series is already stored when achievements are
        // checked.
        LogrosCkecker::getInstance().checkLogros();
    }
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StateEntrenarAuto::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    _parts.release();
    stopTimer();
    stopListening();
    Q3VX_AbstractState::destroy();
}
