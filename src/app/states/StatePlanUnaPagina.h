#pragma once

#include <memory>
#include <string>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"

// A plan of one page for each: page 1 is the choice of man or woman, "hombre" opens page 2 and
// "mujer" page 3, after which both buttons are hidden and the page stays. The medium and the fast
// plan are this screen on their own artwork symbol (StatePlanMedio, StatePlanRapido).
class StatePlanUnaPagina : public Q3VX_AbstractState {
public:
    static constexpr int PAGE_CHOICE = 1;
    static constexpr int PAGE_HOMBRE = 2;
    static constexpr int PAGE_MUJER = 3;

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }

protected:
    StatePlanUnaPagina(std::shared_ptr<Q3VX_AbstractStateParameters> params, const char* symbol);

    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void openPage(int page);

    const char* _symbol;
    ScreenParts _parts;
    std::shared_ptr<Q3VX_GenericButton> _btnHombre;
    std::shared_ptr<Q3VX_GenericButton> _btnMujer;
};
