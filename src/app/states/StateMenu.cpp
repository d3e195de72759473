/*
 * Builds the hub screen from its artwork symbol, one button for each section marked for the hub,
 * and turns button releases into screen changes. Both the section buttons and the goal panel's
 * button report to onButton(), which picks the action by the button's id. create() looks up the
 * panel and its fields once; openLogros() and saveGoal() later work on those members and check
 * them for null. Sections open through openSection(), whose result tells saveGoal() whether it
 * must close the panel itself.
 */
#include "app/states/StateMenu.h"

#include "app/ui/SaveNotice.h"
#include "app/ui/SectionScreens.h"
#include "app/ui/SubMenu.h"
#include "app/ui/Toast.h"
#include "app/utils/FieldCheck.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_Main";
}

StateMenu::StateMenu(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateMenu::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateMenu::create");

    for (const SectionScreens::Section& section : SectionScreens::sections())
        if (section.onHub)
            makeButton(artwork, section.child, section.id);
    _mcPesoIdeal = artwork->getChildByName("mcPesoIdeal");
    // The cast gives null when the child is missing or is not a container; the fields then stay
    // null and saveGoal() returns at once.
    auto panel = std::dynamic_pointer_cast<platform::DisplayContainer>(_mcPesoIdeal);
    if (panel) {
        makeButton(panel, "btnGuardar", "guardar");
        _tfPesoActual = panel->getChildAs<platform::TextField>("tfPesoActual");
        _tfPesoIdeal = panel->getChildAs<platform::TextField>("tfPesoIdeal");
        _aviso = RefusalNote(panel->getChildAs<platform::TextField>("tfAviso"));
        _parts.keepFocusWithin(panel);
    }
    if (_mcPesoIdeal)
        _mcPesoIdeal->setVisible(false);

    _parts.openDialogOnFocus(_tfPesoActual, ACTUAL_DIALOG_TITLE, ACTUAL_DIALOG_RESTRICT, DIALOG_MAX_CHARS,
                             FieldCheck::weight());
    _parts.openDialogOnFocus(_tfPesoIdeal, IDEAL_DIALOG_TITLE, IDEAL_DIALOG_RESTRICT, DIALOG_MAX_CHARS,
                             FieldCheck::weight());

    SubMenu::getInstance().show();
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateMenu::makeButton(const std::shared_ptr<platform::DisplayContainer>& parent,
                           const std::string& childName, const std::string& id) {
    // The callback holds a bare this, so it must not run once the screen is gone.
    _parts.addButton(parent, childName, id,
                     [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });
}

void StateMenu::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    // Ids other than these two are taken as section ids, so a new hub section needs no branch
    // here.
    const std::string& id = button->id();
    if (id == "logros")
        openLogros();
    else if (id == "guardar")
        saveGoal();
    else
        openSection(id);
}

bool StateMenu::openSection(const std::string& id) {
    return SectionScreens::open(_gameLoop, id, "StateMenu::openSection");
}

void StateMenu::openLogros() {
    // While storage still asks for a goal, the section is not opened, even if the panel is
    // missing.
    if (LocalStorage::getInstance().pedirPesoIdeal()) {
        if (_mcPesoIdeal)
            _mcPesoIdeal->setVisible(true);
        return;
    }
    openSection("logros");
}

std::string StateMenu::direction(double current, double goal) {
    // Equal weights count as "b": 70 and 70 give "b", 70 and 72 give "s".
    return goal > current ? SUBIR : BAJAR;
}

void StateMenu::saveGoal() {
    if (!_tfPesoActual || !_tfPesoIdeal)
        return;
    // Both texts are read before anything is stored, so one bad field cannot leave half a goal
    // behind.
    const auto current = NumberText::read(_tfPesoActual->text());
    const auto goal = NumberText::read(_tfPesoIdeal->text());
    if (!current || !goal) {
        _aviso.refuse(PESO_MISSING);
        return;
    }
    auto& storage = LocalStorage::getInstance();
    storage.setPesoActual(*current);
    storage.setPesoIdeal(*goal);
    storage.setSubirBajar(direction(*current, *goal));
    Toast::getInstance().show(SaveNotice::objetivo(*goal));
    // Should the section have no screen, the goal stays stored and the panel closes.
    if (!openSection("logros") && _mcPesoIdeal)
        _mcPesoIdeal->setVisible(false);
}

void StateMenu::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
