/*
 * Plays a timed routine by moving a strip and a slider once a second. create() picks the variant,
 * finds the artwork's children and counts the start; play() and pause() then drive _clock, which
 * calls showSecond() with the elapsed seconds. The children may be null, so each use is guarded.
 * _distancia, not the strip's x, records how far the strip has travelled.
 */
#include "app/states/StateRutina3.h"

#include "app/data/AppData.h"
#include "app/logros/LogrosCkecker.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ElapsedTime.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/system/debug/console/Q3VX_Console.h"

namespace {
constexpr const char* ORIGIN = "StateRutina3::create";
}

StateRutina3::StateRutina3(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

int StateRutina3::varianteFor(std::int32_t tipoRutina) {
    // Both 0 and 7 give 1, so the result can be used to index VARIANTES.
    return tipoRutina >= 1 && tipoRutina <= static_cast<std::int32_t>(VARIANTES.size()) ? tipoRutina : 1;
}

void StateRutina3::create() {
    const std::int32_t tipoRutina = AppData::getInstance().tipoRutina;
    _variante = varianteFor(tipoRutina);
    if (_variante != tipoRutina)
        Q3VX_Console::getInstance().addLog(
            ORIGIN, "tipoRutina " + std::to_string(tipoRutina) + " is not a variant from 1 to 6; playing 1",
            Q3VX_ConsoleMessageTypes::ERROR);
    // Variants count from 1 and the array from 0: variant 3 reads VARIANTES[2], which lasts 1680
    // seconds.
    const Variante& variante = VARIANTES[_variante - 1];
    const auto artwork = _parts.addArtwork(variante.symbol, ORIGIN);
    _duracion = variante.duracion;

    _mcDescripcion = ScreenParts::child<platform::DisplayObject>(artwork, "mcDescripcion", ORIGIN);
    _mcTimeline = ScreenParts::child<platform::DisplayObject>(artwork, "mcTimeline", ORIGIN);
    _mcBar = ScreenParts::child<platform::DisplayObject>(artwork, "mcBar", ORIGIN);
    _mcSlide = ScreenParts::child<platform::DisplayObject>(artwork, "mcSlide", ORIGIN);
    _tfText = ScreenParts::child<platform::TextField>(artwork, "tfText", ORIGIN);
    _mcEstado = ScreenParts::child<platform::Clip>(artwork, "mcEstado", ORIGIN);
    // The artwork's own colour is kept so that showRunning() can restore it after a pause.
    if (_tfText)
        _textColor = _tfText->textColor();
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnPlay = _parts.addButton(artwork, "btnPlay", "play", callback, ORIGIN);
    _btnPause = _parts.addButton(artwork, "btnPause", "pause", callback, ORIGIN);

    // The start is saved before the check, so that achievements can take this routine into
    // account.
    LocalStorage::getInstance().saveStartRutina();
    LogrosCkecker::getInstance().checkLogros();

    // This must follow the lookups and _duracion: with _mcTimeline still null the step would stay
    // 0.
    initialise();
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateRutina3::initialise() {
    // A strip 2400 wide over 1200 seconds moves 2 units a second.
    _step = _mcTimeline ? _mcTimeline->width() / _duracion : 0;
    _distancia = 0;
    if (_mcTimeline) {
        // The strip is an opaque panel that moves one unit a second with nothing in it changing:
        // the frame moves its pixels rather than drawing every card again.
        _mcTimeline->setMovesByCopy(true);
        _mcTimeline->setVisible(false);
    }
}

void StateRutina3::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    if (button == _btnPlay.get())
        play();
    else if (button == _btnPause.get())
        pause();
}

void StateRutina3::play() {
    _clock.start();
    if (_mcDescripcion)
        _mcDescripcion->setVisible(false);
    if (_mcTimeline)
        _mcTimeline->setVisible(true);
    showRunning(true);
}

void StateRutina3::pause() {
    _clock.stop();
    // Before the first "play" there is nothing to pause: the description is still up.
    if (_mcEstado && _mcEstado->visible())
        showRunning(false);
}

void StateRutina3::showRunning(bool running) {
    if (_mcEstado) {
        _mcEstado->gotoAndStop(running ? "playing" : "paused");
        _mcEstado->setVisible(true);
    }
    if (_tfText)
        _tfText->setTextColor(running ? _textColor : PAUSED_COLOR);
}

void StateRutina3::showSecond(std::int32_t segundos) {
    const double width = _mcTimeline ? _mcTimeline->width() : 0;
    // A missing strip has width 0, so the test fails from the start and the null pointer is not
    // followed. At the full width the strip and slider stop, while the time text goes on.
    if (_distancia < width) {
        _mcTimeline->setX(_mcTimeline->x() - _step);
        _distancia += _step;
    }
    // With 600 of 2400 units travelled the progress is 0.25; a bar at x 50 and 400 wide puts the
    // slider at 150. Zero width gives 0 instead of a division by zero.
    const double progress = width > 0 ? _distancia / width : 0;
    if (_mcSlide && _mcBar)
        _mcSlide->setX(_mcBar->x() + progress * _mcBar->width());
    if (_tfText)
        _tfText->setText(ElapsedTime::format(segundos));
}

void StateRutina3::destroy() {
    // Not pause(): the picture of the screen that slides away shows it as it was.
    _clock.stop();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
