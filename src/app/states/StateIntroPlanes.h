#pragma once

#include <memory>
#include <string>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"

// The page that introduces the training plans (A_IntroPlanes); "next" leads to the choice of pace.
class StateIntroPlanes : public Q3VX_AbstractState {
public:
    explicit StateIntroPlanes(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);

    ScreenParts _parts;
    std::shared_ptr<Q3VX_GenericButton> _btnNext;
    bool _destroyed = false;
};
