#include "app/states/StateMenuEstadisticas.h"

#include "app/states/StateEstadisticaPeso.h"
#include "app/states/StateEstadisticaRepeticiones.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_MenuEstadisticas";
}

StateMenuEstadisticas::StateMenuEstadisticas(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateMenuEstadisticas::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateMenuEstadisticas::create");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnPeso = _parts.addButton(artwork, "btnPeso", "peso", callback);
    _btnRepeticiones = _parts.addButton(artwork, "btnRepeticiones", "repeticiones", callback);
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateMenuEstadisticas::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP || _destroyed || !_gameLoop)
        return;
    if (button == _btnPeso.get())
        _gameLoop->changeState(Q3VX_StateClass::of<StateEstadisticaPeso>());
    else if (button == _btnRepeticiones.get())
        _gameLoop->changeState(Q3VX_StateClass::of<StateEstadisticaRepeticiones>());
}

void StateMenuEstadisticas::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    _parts.release();
    Q3VX_AbstractState::destroy();
}
