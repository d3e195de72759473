#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

// The first screen of every run: the splash with the app title growing in, the Facebook and
// e-mail sign-in buttons and a line for login errors. Creating it brings the side menu, the user
// data, the achievement checker and the social-network manager into being, counts one more day of
// use and runs the achievement check (an achievement this start completes is announced here).
//
// The buttons act on their press. "email" stores the login method "email" and opens the
// registration form (on every run, also with a registration record). "fb" starts the Facebook
// login; its outcome arrives as messenger messages: a login asks for the profile, a profile stores
// the method "facebook", the name and the id (for this run) and opens the form when there is no
// registration record, else the main menu; a cancelled or failed login or profile request shows
// its text in tfError and leaves the buttons usable.
//
// Without the social-network extension the buttons are hidden and, ROUTE_DELAY_S later, the
// screen leaves by routeWithoutLogin(): the monthly weigh-in when a record exists and a weigh-in
// is due, otherwise the main menu.
//
// The intro is not entered through a transition, so it has no slide of its own; leaving it takes
// the transition's picture.
class StateIntro : public Q3VX_AbstractState {
public:
    static constexpr double TITLE_IN_S = 1;
    static constexpr double ROUTE_DELAY_S = 2;
    static constexpr const char* TEXT_LOGIN_CANCELED = "Has cancelado el login a Facebook";
    static constexpr const char* TEXT_REQUEST_FAILED = "Has fallado el login a Facebook";
    static constexpr const char* TEXT_LOGIN_FAILED = "Ha ocurrido un error en el login a Facebook";

    explicit StateIntro(std::shared_ptr<Q3VX_AbstractStateParameters> params);
    ~StateIntro() override;

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& splash() const { return _parts.artwork(); }
    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _parts.buttons(); }

protected:
    void create() override;

private:
    void animateTitle();
    void makeButton(const std::string& childName, const std::string& id);
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void suscribeMessages();
    void unsuscribeMessages();
    void onLoggedIn(const std::any& payload);
    void onProfile(const std::any& payload);
    void showError(const std::string& text);
    void routeWithoutLogin();
    Q3VX_GenericButton* button(const std::string& id) const;

    ScreenParts _parts;
    std::shared_ptr<platform::DisplayObject> _title;
    std::shared_ptr<platform::TextField> _tfError;
    bool _suscribed = false;
};
