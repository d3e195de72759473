#pragma once

#include <memory>
#include <string>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"

// The choice of pace (A_PlanesTipo). It opens with no pace chosen: the three description panels
// and "verPlan" are hidden. "lento", "medio" and "rapido" show that pace's panel alone, remember
// the pace and show "verPlan", which opens the plan of the pace last chosen.
class StateTipoPlanes : public Q3VX_AbstractState {
public:
    static constexpr const char* LENTO = "l";
    static constexpr const char* MEDIO = "m";
    static constexpr const char* RAPIDO = "r";

    explicit StateTipoPlanes(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver: the pace last chosen, "" before the first choice.
    const std::string& type() const { return _type; }
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void choose(const std::string& type, const std::shared_ptr<platform::DisplayObject>& panel);
    void openPlan();

    ScreenParts _parts;
    std::shared_ptr<platform::DisplayObject> _mcLento;
    std::shared_ptr<platform::DisplayObject> _mcMedio;
    std::shared_ptr<platform::DisplayObject> _mcRapido;
    std::shared_ptr<Q3VX_GenericButton> _btnLento;
    std::shared_ptr<Q3VX_GenericButton> _btnMedio;
    std::shared_ptr<Q3VX_GenericButton> _btnRapido;
    std::shared_ptr<Q3VX_GenericButton> _btnVerPlan;
    std::string _type;
};
