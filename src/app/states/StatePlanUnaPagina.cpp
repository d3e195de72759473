/*
 * Shows a plan in which one choice jumps the artwork to its page and hides both choice buttons.
 * The subclass supplies the symbol, create() builds the screen from it, and onButton() passes the
 * chosen page to openPage().
 */
#include "app/states/StatePlanUnaPagina.h"

#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"

// Only the pointer is kept, so the symbol must outlive the screen, as a string literal does.
StatePlanUnaPagina::StatePlanUnaPagina(std::shared_ptr<Q3VX_AbstractStateParameters> params,
                                       const char* symbol)
    : Q3VX_AbstractState(std::move(params)), _symbol(symbol) {}

void StatePlanUnaPagina::create() {
    const auto artwork = _parts.addArtwork(_symbol, "StatePlanUnaPagina::create");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnHombre = _parts.addButton(artwork, "btnHombre", "hombre", callback);
    _btnMujer = _parts.addButton(artwork, "btnMujer", "mujer", callback);
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StatePlanUnaPagina::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    if (button == _btnHombre.get())
        openPage(PAGE_HOMBRE);
    else if (button == _btnMujer.get())
        openPage(PAGE_MUJER);
}

// With both buttons hidden, nothing in this class leads back to the choice page.
void StatePlanUnaPagina::openPage(int page) {
    artwork()->gotoAndStop(page);
    _btnHombre->hide();
    _btnMujer->hide();
}

void StatePlanUnaPagina::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
