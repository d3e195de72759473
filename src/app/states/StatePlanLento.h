#pragma once

#include <memory>
#include <string>

#include "app/states/ScreenParts.h"
#include "app/ui/PageKeys.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"

// The slow plan (A_PlanLento1), five pages: 1 the choice of man or woman, 2 and 4 the man's plan,
// 3 and 5 the woman's. "hombre" and "mujer" (shown on page 1 only) open page 2 or 3, hide
// themselves and show "next"; "next" turns page 2 to 4 and page 3 to 5, and on any page hides
// itself and shows "prev"; "prev" (on pages 4 and 5 only) turns back to page 2 or 3 and shows "next"
// again. The buttons start as the artwork shows them, "next" included. The page keys (PageKeys)
// press "next" or "prev" when that button shows.
class StatePlanLento : public Q3VX_AbstractState {
public:
    static constexpr int PAGE_CHOICE = 1;
    static constexpr int PAGE_HOMBRE = 2;
    static constexpr int PAGE_MUJER = 3;
    static constexpr int PAGE_HOMBRE_2 = 4;
    static constexpr int PAGE_MUJER_2 = 5;

    explicit StatePlanLento(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void openFirstPage(int page);
    void turnPage();
    void turnBack();
    void onPageKey(int direction);

    ScreenParts _parts;
    std::shared_ptr<Q3VX_GenericButton> _btnHombre;
    std::shared_ptr<Q3VX_GenericButton> _btnMujer;
    std::shared_ptr<Q3VX_GenericButton> _btnNext;
    std::shared_ptr<Q3VX_GenericButton> _btnPrev;
    std::unique_ptr<PageKeys> _pageKeys;
};
