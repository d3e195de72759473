/*
 * Lets the user pick one of three paces and then opens the matching plan screen. A tap goes
 * through onButton() to choose(), which swaps the visible description and records the pace in
 * _type; a later tap on "verPlan" reaches openPlan(), which turns _type into a state. Since
 * "verPlan" is hidden until choose() has run, a pace is set by the time it can be tapped.
 */
#include "app/states/StateTipoPlanes.h"

#include "app/states/StatePlanLento.h"
#include "app/states/StatePlanMedio.h"
#include "app/states/StatePlanRapido.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_PlanesTipo";

// Accepts a null object, so a description panel absent from the artwork leaves the choice itself
// working.
void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool shown) {
    if (object)
        object->setVisible(shown);
}
}  // namespace

StateTipoPlanes::StateTipoPlanes(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateTipoPlanes::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateTipoPlanes::create");
    _mcLento = artwork->getChildByName("mcLento");
    _mcMedio = artwork->getChildByName("mcMedio");
    _mcRapido = artwork->getChildByName("mcRapido");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnLento = _parts.addButton(artwork, "btnLento", "lento", callback);
    _btnMedio = _parts.addButton(artwork, "btnMedio", "medio", callback);
    _btnRapido = _parts.addButton(artwork, "btnRapido", "rapido", callback);
    _btnVerPlan = _parts.addButton(artwork, "btnVerPlan", "verPlan", callback);
    // Whatever visibility the artwork gives the panels is overridden here, as _type is still empty
    // and no description applies yet.
    for (const auto& panel : {_mcLento, _mcMedio, _mcRapido})
        setShown(panel, false);
    _btnVerPlan->hide();
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateTipoPlanes::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    if (button == _btnLento.get())
        choose(LENTO, _mcLento);
    else if (button == _btnMedio.get())
        choose(MEDIO, _mcMedio);
    else if (button == _btnRapido.get())
        choose(RAPIDO, _mcRapido);
    else if (button == _btnVerPlan.get())
        openPlan();
}

void StateTipoPlanes::choose(const std::string& type, const std::shared_ptr<platform::DisplayObject>& panel) {
    // Hiding all three first means the previous choice need not be known, and tapping the same
    // pace twice ends in the same picture.
    for (const auto& each : {_mcLento, _mcMedio, _mcRapido})
        setShown(each, false);
    _type = type;
    setShown(panel, true);
    _btnVerPlan->show();
}

void StateTipoPlanes::openPlan() {
    if (!_gameLoop)
        return;
    // The comparison is by text, not by pointer. With _type "m" the medium plan opens; an empty
    // _type matches no branch and the screen stays.
    if (_type == LENTO)
        _gameLoop->changeState(Q3VX_StateClass::of<StatePlanLento>());
    else if (_type == MEDIO)
        _gameLoop->changeState(Q3VX_StateClass::of<StatePlanMedio>());
    else if (_type == RAPIDO)
        _gameLoop->changeState(Q3VX_StateClass::of<StatePlanRapido>());
}

void StateTipoPlanes::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
