#include "app/states/StateIntroPlanes.h"

#include "app/states/StateTipoPlanes.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_IntroPlanes";
}

StateIntroPlanes::StateIntroPlanes(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateIntroPlanes::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateIntroPlanes::create");
    _btnNext = _parts.addButton(
        artwork, "btnNext", "next",
        [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateIntroPlanes::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button == _btnNext.get() && !_destroyed && _gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateTipoPlanes>());
}

void StateIntroPlanes::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    _parts.release();
    Q3VX_AbstractState::destroy();
}
