#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"

// The statistics menu (A_MenuEstadisticas): "repeticiones" opens the chart of the last seven days,
// "peso" the chart of the last weigh-ins. Buttons act on their release.
class StateMenuEstadisticas : public Q3VX_AbstractState {
public:
    explicit StateMenuEstadisticas(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _parts.buttons(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);

    ScreenParts _parts;
    std::shared_ptr<Q3VX_GenericButton> _btnPeso;
    std::shared_ptr<Q3VX_GenericButton> _btnRepeticiones;
    bool _destroyed = false;
};
