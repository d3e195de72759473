/*
 * Runs a menu screen from a table of routes: create() makes one button for each route, and
 * onButton() finds the released button's position to pick the target screen. The two vectors are
 * matched by index alone, so their order must stay the same.
 */
#include "app/states/StateMenuSeccion.h"

#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

StateMenuSeccion::StateMenuSeccion(std::shared_ptr<Q3VX_AbstractStateParameters> params, std::string name,
                                   std::string symbol, std::vector<Route> routes)
    : Q3VX_AbstractState(std::move(params)),
      _origin(std::move(name) + "::create"),
      _symbol(std::move(symbol)),
      _routes(std::move(routes)) {}

void StateMenuSeccion::create() {
    const auto artwork = _parts.addArtwork(_symbol, _origin.c_str());
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    // An entry is added for each route without skipping, which keeps index i of _routeButtons on
    // _routes[i].
    for (const Route& route : _routes)
        _routeButtons.push_back(_parts.addButton(artwork, route.child, route.id, callback).get());
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateMenuSeccion::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP || !_gameLoop)
        return;
    for (std::size_t i = 0; i < _routeButtons.size(); ++i) {
        // The raw pointers are only compared here, never followed; an unknown button changes
        // nothing.
        if (_routeButtons[i] == button) {
            _gameLoop->changeState(_routes[i].target);
            return;
        }
    }
}

void StateMenuSeccion::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
