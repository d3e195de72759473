#include "app/states/StateMenuEntrenar.h"

#include "app/states/StateEntrenarAuto.h"
#include "app/states/StateEntrenarManual.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_MenuEntrenar";
}

StateMenuEntrenar::StateMenuEntrenar(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateMenuEntrenar::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateMenuEntrenar::create");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _parts.addButton(artwork, "btnAutomatico", "automatico", callback);
    _parts.addButton(artwork, "btnManual", "manual", callback);
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateMenuEntrenar::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP || _destroyed || !_gameLoop)
        return;
    if (button->id() == "automatico")
        _gameLoop->changeState(Q3VX_StateClass::of<StateEntrenarAuto>());
    else if (button->id() == "manual")
        _gameLoop->changeState(Q3VX_StateClass::of<StateEntrenarManual>());
}

void StateMenuEntrenar::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    _parts.release();
    Q3VX_AbstractState::destroy();
}
