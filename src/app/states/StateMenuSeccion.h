#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/core/Q3VX_StateClass.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"

// A screen whose buttons each lead to another screen: the training menu, the statistics menu and
// the introduction to the plans. A subclass names its artwork symbol and its routes; the screen
// puts the artwork on the background layer, shows the banners, slides in, and on the release of a
// button asks for that button's screen. Buttons are told apart by the button object.
class StateMenuSeccion : public Q3VX_AbstractState {
public:
    struct Route {
        const char* child;  // the button's clip in the artwork
        const char* id;
        Q3VX_StateClass target;
    };

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _parts.buttons(); }

protected:
    // `name` is the class name, for the log.
    StateMenuSeccion(std::shared_ptr<Q3VX_AbstractStateParameters> params, std::string name,
                     std::string symbol, std::vector<Route> routes);

    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);

    const std::string _origin;
    const std::string _symbol;
    const std::vector<Route> _routes;
    ScreenParts _parts;
    std::vector<Q3VX_GenericButton*> _routeButtons;  // in the order of _routes
};
