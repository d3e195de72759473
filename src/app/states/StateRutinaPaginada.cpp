/*
 * Runs a paged routine screen with two independent inputs. Button releases move the artwork's
 * current frame, and updateNavigation() derives the visible buttons from that frame, so no
 * separate page number is kept. Accelerometer readings go through onReading(), which starts the
 * clock and feeds the detector that decides when a repetition counts. destroy() and the destructor
 * both end in stopClockAndSensor(), because the interval and the listener call back into this
 * object.
 */
#include "app/states/StateRutinaPaginada.h"

#include "app/logros/LogrosCkecker.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ElapsedTime.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"

namespace {
constexpr const char* ORIGIN = "StateRutinaPaginada::create";
}

StateRutinaPaginada::StateRutinaPaginada(std::shared_ptr<Q3VX_AbstractStateParameters> params,
                                         std::string symbol)
    : Q3VX_AbstractState(std::move(params)), _symbol(std::move(symbol)) {}

StateRutinaPaginada::~StateRutinaPaginada() {
    stopClockAndSensor();
}

void StateRutinaPaginada::create() {
    const auto artwork = _parts.addArtwork(_symbol, ORIGIN);
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnNext = _parts.addButton(artwork, "btnNext", "next", callback, ORIGIN);
    _btnPrev = _parts.addButton(artwork, "btnPrev", "prev", callback, ORIGIN);
    _mcContador = ScreenParts::child<platform::DisplayObject>(artwork, "mcContador", ORIGIN);
    // The two text fields are children of the panel, so they can be looked up only if it is a
    // container; the cast gives null for a missing panel as well, and the fields then stay null.
    const auto contador = std::dynamic_pointer_cast<platform::DisplayContainer>(_mcContador);
    if (contador) {
        _tfRepeticiones = ScreenParts::child<platform::TextField>(contador, "tfRepeticiones", ORIGIN);
        _tfTiempo = ScreenParts::child<platform::TextField>(contador, "tfTiempo", ORIGIN);
    }
    if (_mcContador)
        _mcContador->setVisible(false);
    // device() may give null; the pages still turn then, but no reading arrives, so neither clock
    // nor counter starts.
    _accelerometer = platform::Accelerometer::device();
    if (_accelerometer)
        _listener = _accelerometer->addListener(
            [this](const platform::AccelerometerReading& reading) { onReading(reading); });

    LocalStorage::getInstance().saveStartRutina();
    LogrosCkecker::getInstance().checkLogros();

    // Hides "prev" on the opening page; it needs both buttons, so it comes after they are made.
    updateNavigation();
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateRutinaPaginada::updateNavigation() {
    const auto& artwork = _parts.artwork();
    const int frame = artwork->currentFrame();
    const bool first = frame == 1;
    // With 5 frames, frame 1 shows only "next", frame 3 both and frame 5 only "prev". Excluding
    // the first page keeps a single frame from counting as last, which would hide both buttons.
    const bool last = !first && frame == artwork->totalFrames();
    if (first || !last)
        _btnNext->show();
    else
        _btnNext->hide();
    if (first)
        _btnPrev->hide();
    else
        _btnPrev->show();
}

void StateRutinaPaginada::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP || _destroyed)
        return;
    if (button == _btnNext.get())
        _parts.artwork()->nextFrame();
    else if (button == _btnPrev.get())
        _parts.artwork()->prevFrame();
    updateNavigation();
}

void StateRutinaPaginada::onReading(const platform::AccelerometerReading& reading) {
    // stopClockAndSensor() has set _timer to 0, so a late reading that got past this test would
    // start a new interval on a closed screen.
    if (_destroyed)
        return;
    // Placed before the detector call, so time counts from the first reading, whether or not it
    // completes a repetition.
    if (!_timer)
        _timer = platform::Scheduler::instance().setInterval(TICK_MS, [this] { onTick(); });
    if (!_detector.addReading(reading.z, reading.timeMs))
        return;
    ++_repeticiones;
    if (_tfRepeticiones)
        _tfRepeticiones->setText(std::to_string(_repeticiones));
    if (_mcContador && !_mcContador->visible())
        _mcContador->setVisible(true);
}

// The text is written even while the panel is hidden, so the panel appears with the time already
// up to date.
void StateRutinaPaginada::onTick() {
    ++_seconds;
    if (_tfTiempo)
        _tfTiempo->setText(ElapsedTime::format(_seconds));
}

// Zeroing both ids makes a repeat call do nothing, which matters because the destructor calls this
// again after destroy().
void StateRutinaPaginada::stopClockAndSensor() {
    if (_timer)
        platform::Scheduler::instance().cancel(_timer);
    _timer = 0;
    if (_accelerometer && _listener)
        _accelerometer->removeListener(_listener);
    _listener = 0;
}

void StateRutinaPaginada::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    stopClockAndSensor();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
