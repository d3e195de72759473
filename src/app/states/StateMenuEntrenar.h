#pragma once

#include <memory>
#include <string>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"

// The training menu, opened by "entrenar" on the hub and in the side menu: "automatico" leads to
// the live count (StateEntrenarAuto), "manual" to the series typed in by hand (StateEntrenarManual).
// Buttons act on their release.
class StateMenuEntrenar : public Q3VX_AbstractState {
public:
    explicit StateMenuEntrenar(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);

    ScreenParts _parts;
    bool _destroyed = false;
};
