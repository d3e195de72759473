/*
 * Runs a routine screen whose pages are the frames of one artwork clip. create() gathers the
 * clip's children, ties the buttons, the repetition counter and the page keys to callbacks on this
 * object, and then fits the buttons to the current frame. Taps and keys both move the clip and
 * then call updateNavigation(), so the clip's frame is the one record of the current page. Leaving
 * for the routine selection passes a panel code through AppData.
 */
#include "app/states/StateRutinaPaginada.h"

#include "app/data/AppData.h"
#include "app/logros/LogrosCkecker.h"
#include "app/states/StateTipoRutinas.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* ORIGIN = "StateRutinaPaginada::create";
}

StateRutinaPaginada::StateRutinaPaginada(std::shared_ptr<Q3VX_AbstractStateParameters> params,
                                         std::string symbol)
    : Q3VX_AbstractState(std::move(params)), _symbol(std::move(symbol)) {}

void StateRutinaPaginada::create() {
    const auto artwork = _parts.addArtwork(_symbol, ORIGIN);
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnNext = _parts.addButton(artwork, "btnNext", "next", callback, ORIGIN);
    _btnPrev = _parts.addButton(artwork, "btnPrev", "prev", callback, ORIGIN);
    _btnCalentado = _parts.addButton(artwork, "btnCalentado", "calentado", callback, ORIGIN);
    _btnUltimo = _parts.addButton(artwork, "btnUltimo", "ultimo", callback, ORIGIN);
    _mcContador = ScreenParts::child<platform::DisplayObject>(artwork, "mcContador", ORIGIN);
    // The text fields sit inside the counter panel, so they are looked up once it proves to be a
    // container; otherwise _tfRepeticiones stays null and showCount() skips the text.
    const auto contador = std::dynamic_pointer_cast<platform::DisplayContainer>(_mcContador);
    if (contador) {
        _tfRepeticiones = ScreenParts::child<platform::TextField>(contador, "tfRepeticiones", ORIGIN);
        _counter.setTimeText(ScreenParts::child<platform::TextField>(contador, "tfTiempo", ORIGIN));
    }
    if (_mcContador)
        _mcContador->setVisible(false);
    // The callback is set before listening starts, so the first repetition already finds it in
    // place.
    _counter.setOnCount([this](std::int32_t count) { showCount(count); });
    _counter.listen(platform::Accelerometer::device());

    LocalStorage::getInstance().saveStartRutina();
    LogrosCkecker::getInstance().checkLogros();

    updateNavigation();
    _pageKeys = std::make_unique<PageKeys>([this](int direction) { turnPage(direction); });
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateRutinaPaginada::updateNavigation() {
    const auto& artwork = _parts.artwork();
    const int frame = artwork->currentFrame();
    const bool first = frame == 1;
    // A single page counts as first, not last. With five pages, frame 1 shows "next" and
    // btnCalentado, frame 3 "next" and "prev", frame 5 "prev" and btnUltimo.
    const bool last = !first && frame == artwork->totalFrames();
    auto showWhen = [](Q3VX_GenericButton& button, bool shown) { shown ? button.show() : button.hide(); };
    showWhen(*_btnNext, first || !last);
    showWhen(*_btnPrev, !first);
    // The warm-up and the cool-down take the slot that the hidden button leaves free.
    showWhen(*_btnCalentado, first);
    showWhen(*_btnUltimo, last);
}

void StateRutinaPaginada::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    if (button == _btnNext.get())
        _parts.artwork()->nextFrame();
    else if (button == _btnPrev.get())
        _parts.artwork()->prevFrame();
    else if (button == _btnCalentado.get())
        return openRutinas(StateTipoRutinas::CALENTAMIENTO);
    else if (button == _btnUltimo.get())
        return openRutinas(StateTipoRutinas::ENFRIAMIENTO);
    updateNavigation();
}

void StateRutinaPaginada::turnPage(int direction) {
    const auto& button = direction > 0 ? _btnNext : _btnPrev;
    // The keys obey what updateNavigation() last showed: a hidden button, or one without a clip,
    // blocks its direction. A direction of zero would count as back.
    if (!button->source() || !button->source()->visible())
        return;
    if (direction > 0)
        _parts.artwork()->nextFrame();
    else
        _parts.artwork()->prevFrame();
    updateNavigation();
}

void StateRutinaPaginada::openRutinas(const char* panel) {
    if (!_gameLoop)
        return;
    // The code must be stored before the change of state, because StateTipoRutinas::create() reads
    // and clears it. Without a game loop nothing is stored, so no stale code waits for a later
    // visit.
    AppData::getInstance().panelRutinas = panel;
    _gameLoop->changeState(Q3VX_StateClass::of<StateTipoRutinas>());
}

void StateRutinaPaginada::showCount(std::int32_t count) {
    if (_tfRepeticiones)
        _tfRepeticiones->setText(std::to_string(count));
    if (_mcContador && !_mcContador->visible())
        _mcContador->setVisible(true);
}

void StateRutinaPaginada::destroy() {
    // The counter and the keys call back into this object and use its artwork, so both end before
    // the parts are released.
    _counter.stop();
    _pageKeys.reset();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
