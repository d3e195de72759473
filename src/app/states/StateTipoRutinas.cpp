/*
 * Shows one panel of routines at a time and starts the player that fits the button tapped. Every
 * button reports to onButton(), which works from the button's id: some ids switch the panel
 * through showRutina(), the others leave the screen through openVariante() or openNivel(). The
 * code kept in _type links the two steps for routines 1 and 2, whose level buttons are shared.
 * AppData carries values across screens: the panel to open comes in, the chosen variant goes out.
 */
#include "app/states/StateTipoRutinas.h"

#include "app/data/AppData.h"
#include "app/states/StateRutina1.h"
#include "app/states/StateRutina1A.h"
#include "app/states/StateRutina2.h"
#include "app/states/StateRutina2A.h"
#include "app/states/StateRutina3.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_TipoRutinas";
constexpr const char* ORIGIN = "StateTipoRutinas::create";
// The ids of the variant buttons are this prefix and the variant's number.
constexpr const char* VARIANTE_ID = "rutina3_";
}  // namespace

StateTipoRutinas::StateTipoRutinas(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateTipoRutinas::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, ORIGIN);
    _mcCalentamiento = ScreenParts::child<platform::DisplayObject>(artwork, "mcCalentamiento", ORIGIN);
    _mcEnfriamiento = ScreenParts::child<platform::DisplayObject>(artwork, "mcEnfriamiento", ORIGIN);
    _mcRutinas = ScreenParts::child<platform::DisplayObject>(artwork, "mcRutinas", ORIGIN);
    _mcTipo = ScreenParts::child<platform::DisplayObject>(artwork, "mcTipo", ORIGIN);

    makeButton(artwork, "btnCalentamiento", "calentamiento");
    makeButton(artwork, "btnRutina1", "rutina1");
    makeButton(artwork, "btnRutina2", "rutina2");
    makeButton(artwork, "btnRutina3", "rutina3");
    makeButton(artwork, "btnEnfriamiento", "enfriamiento");
    const auto rutinas = std::dynamic_pointer_cast<platform::DisplayContainer>(_mcRutinas);
    // Child names repeat between parents: btnRutina1 exists both on the artwork and inside
    // mcRutinas. The ids keep them apart, "rutina1" for the first and "rutina3_1" for the second.
    for (int variante = 1; variante <= VARIANTES; ++variante)
        makeButton(rutinas, "btnRutina" + std::to_string(variante), VARIANTE_ID + std::to_string(variante));
    const auto tipo = std::dynamic_pointer_cast<platform::DisplayContainer>(_mcTipo);
    makeButton(tipo, "btnPrincipiantes", "principiantes");
    makeButton(tipo, "btnAvanzados", "avanzados");

    if (_mcTipo)
        _mcTipo->setVisible(false);
    hideAllRutinas();
    // This is a reference to the shared string, not a copy, so it may be cleared only after
    // showRutina() has used it. With "e1" waiting, the warm-up panel opens, _type keeps its own
    // copy, and the next visit starts with no panel.
    std::string& opening = AppData::getInstance().panelRutinas;
    if (!opening.empty())
        showRutina(opening);
    opening.clear();

    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateTipoRutinas::makeButton(const std::shared_ptr<platform::DisplayContainer>& parent,
                                  const std::string& childName, const std::string& id) {
    _parts.addButton(
        parent, childName, id,
        [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); }, ORIGIN);
}

void StateTipoRutinas::hideAllRutinas() {
    for (const auto& panel : {_mcCalentamiento, _mcEnfriamiento, _mcRutinas, _mcTipo})
        if (panel)
            panel->setVisible(false);
}

// Hides all panels before choosing, so a code that matches none leaves the screen without a panel,
// though _type still takes the code. A null panel is tolerated in the same way.
void StateTipoRutinas::showRutina(const std::string& code) {
    hideAllRutinas();
    _type = code;
    std::shared_ptr<platform::DisplayObject> panel;
    if (code == CALENTAMIENTO) {
        panel = _mcCalentamiento;
    } else if (code == ENFRIAMIENTO) {
        panel = _mcEnfriamiento;
    } else if (code == RUTINAS) {
        panel = _mcRutinas;
    } else if (code == TIPO_RUTINA1 || code == TIPO_RUTINA2) {
        // Both routines share this one panel, so it is moved before it is shown: "e4" puts it at
        // 530 and "e5" at 695.
        panel = _mcTipo;
        if (panel)
            panel->setY(code == TIPO_RUTINA1 ? TIPO_Y_RUTINA1 : TIPO_Y_RUTINA2);
    }
    if (panel)
        panel->setVisible(true);
}

void StateTipoRutinas::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    // Ids are compared whole, so "rutina3" opens the panel of variants, while "rutina3_4" falls
    // through to the loop and opens variant 4. An id that matches nothing is ignored.
    const std::string& id = button->id();
    if (id == "calentamiento")
        showRutina(CALENTAMIENTO);
    else if (id == "enfriamiento")
        showRutina(ENFRIAMIENTO);
    else if (id == "rutina3")
        showRutina(RUTINAS);
    else if (id == "rutina1")
        showRutina(TIPO_RUTINA1);
    else if (id == "rutina2")
        showRutina(TIPO_RUTINA2);
    else if (id == "principiantes")
        openNivel(false);
    else if (id == "avanzados")
        openNivel(true);
    else
        for (int variante = 1; variante <= VARIANTES; ++variante)
            if (id == VARIANTE_ID + std::to_string(variante))
                openVariante(variante);
}

void StateTipoRutinas::openVariante(int variante) {
    // Stored before the change of state so that the value is in place when the player starts. It
    // is written even when there is no game loop.
    AppData::getInstance().tipoRutina = variante;
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateRutina3>());
}

void StateTipoRutinas::openNivel(bool avanzados) {
    if (!_gameLoop)
        return;
    // The level buttons belong to mcTipo, which showRutina() reveals for "e4" and "e5" alone, so
    // anything other than "e4" is taken as routine 2. For example, "e5" with avanzados true opens
    // StateRutina2A.
    if (_type == TIPO_RUTINA1)
        _gameLoop->changeState(avanzados ? Q3VX_StateClass::of<StateRutina1A>()
                                         : Q3VX_StateClass::of<StateRutina1>());
    else
        _gameLoop->changeState(avanzados ? Q3VX_StateClass::of<StateRutina2A>()
                                         : Q3VX_StateClass::of<StateRutina2>());
}

void StateTipoRutinas::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
