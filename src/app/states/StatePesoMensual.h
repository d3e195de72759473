#pragma once

#include <memory>

#include "app/states/ScreenParts.h"
#include "app/ui/RefusalNote.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

// The monthly weigh-in, offered by the intro when a registered user's last weigh-in is thirty days
// old or more. The weight is typed straight into tfPeso (its pattern and length come from the
// artwork; no dialog). The release of "guardar" with a text that reads as a number (NumberText:
// a decimal comma counts as a point) stores it as the current weight and as a weigh-in dated
// today, runs the achievement check, confirms it in a toast and opens the main menu; an empty field
// or a text that does not read as a number stores nothing and says why in tfAviso (a RefusalNote)
// until the next save. The side menu's banner strip is hidden here.
class StatePesoMensual : public Q3VX_AbstractState {
public:
    explicit StatePesoMensual(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::shared_ptr<platform::TextField>& pesoField() const { return _tfPeso; }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void save();

    ScreenParts _parts;
    std::shared_ptr<platform::TextField> _tfPeso;
    RefusalNote _aviso;
};
