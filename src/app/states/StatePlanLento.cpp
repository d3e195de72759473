/*
 * Moves one artwork clip between its plan pages and keeps the buttons in step with the page.
 * Button releases and page keys meet in turnPage() and turnBack(), which take the clip's current
 * frame as the only record of the page. For example, "hombre" goes to 2, "next" to 4 and "prev"
 * back to 2.
 */
#include "app/states/StatePlanLento.h"

#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"

namespace {
constexpr const char* SYMBOL = "A_PlanLento1";
}

StatePlanLento::StatePlanLento(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StatePlanLento::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StatePlanLento::create");
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnHombre = _parts.addButton(artwork, "btnHombre", "hombre", callback);
    _btnMujer = _parts.addButton(artwork, "btnMujer", "mujer", callback);
    _btnNext = _parts.addButton(artwork, "btnNext", "next", callback);
    _btnPrev = _parts.addButton(artwork, "btnPrev", "prev", callback);
    _pageKeys = std::make_unique<PageKeys>([this](int direction) { onPageKey(direction); });
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StatePlanLento::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    if (button == _btnHombre.get())
        openFirstPage(PAGE_HOMBRE);
    else if (button == _btnMujer.get())
        openFirstPage(PAGE_MUJER);
    else if (button == _btnNext.get())
        turnPage();
    else if (button == _btnPrev.get())
        turnBack();
}

void StatePlanLento::onPageKey(int direction) {
    // Zero counts as backwards, since only a positive direction picks "next".
    const auto& button = direction > 0 ? _btnNext : _btnPrev;
    // A key does nothing while its button is hidden, so it cannot turn a page that the button
    // would not.
    if (!button->source() || !button->source()->visible())
        return;
    if (direction > 0)
        turnPage();
    else
        turnBack();
}

void StatePlanLento::openFirstPage(int page) {
    artwork()->gotoAndStop(page);
    _btnHombre->hide();
    _btnMujer->hide();
    _btnNext->show();
}

void StatePlanLento::turnPage() {
    // The page is read before the jump; the test further down needs the page that was left, not
    // the new one.
    const int page = artwork()->currentFrame();
    if (page == PAGE_HOMBRE)
        artwork()->gotoAndStop(PAGE_HOMBRE_2);
    else if (page == PAGE_MUJER)
        artwork()->gotoAndStop(PAGE_MUJER_2);
    // On page 1 "next" hides without turning, and "prev" is not shown because there is no page to
    // go back to.
    _btnNext->hide();
    if (page == PAGE_HOMBRE || page == PAGE_MUJER)
        _btnPrev->show();
}

void StatePlanLento::turnBack() {
    const int page = artwork()->currentFrame();
    if (page == PAGE_HOMBRE_2)
        artwork()->gotoAndStop(PAGE_HOMBRE);
    else if (page == PAGE_MUJER_2)
        artwork()->gotoAndStop(PAGE_MUJER);
    else
        return;
    _btnPrev->hide();
    _btnNext->show();
}

void StatePlanLento::destroy() {
    // The key handler goes first, because onPageKey() uses the buttons and the artwork.
    _pageKeys.reset();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
