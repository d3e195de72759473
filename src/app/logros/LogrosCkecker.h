#pragma once

#include <memory>
#include <vector>

namespace platform {
class Clip;
class DisplayContainer;
}  // namespace platform

// Checks the achievement rules after each recorded activity, stores newly unlocked flags and
// announces the first of them with the alert A_LogroDesbloqueado2 (its tfTitulo shows the title).
//
// The alerts live in one container on the INTERFACE layer of Q3VX_Stage with pointer input off,
// so an alert never takes a tap. checkLogros() removes the alerts of the previous check, evaluates
// the rule of every flag still false (an unlocked achievement stays unlocked), makes one alert per
// newly unlocked achievement in number order, fades in only the first (opacity 0 to 1 over 1 s
// after 0.25 s), schedules forceDestroy() for 5 s later (an earlier schedule stays in force, so
// a removal due from an earlier check may take a newer alert away sooner) and saves the flags.
//
// A singleton made on first use; the stage should exist by then (if it did not, the container
// joins the layer at the first check that finds the stage ready).
class LogrosCkecker {
public:
    static constexpr double FADE_DELAY_S = 0.25;
    static constexpr double FADE_DURATION_S = 1.0;
    static constexpr double SHOW_TIME_S = 5.0;
    // The alert's foot where sharing is not offered: the artwork's own invites to share from the
    // list, whose share buttons appear only with the social-network extension.
    static constexpr const char* PIE_SIN_COMPARTIR = "Míralo en Logros";

    static LogrosCkecker& getInstance();
    // Drops the singleton, taking its container off the stage (tests, the scenario driver).
    static void resetInstance();

    LogrosCkecker(const LogrosCkecker&) = delete;
    LogrosCkecker& operator=(const LogrosCkecker&) = delete;
    ~LogrosCkecker();

    void checkLogros();
    // Takes every alert of the last check off the screen at once (no fade) and forgets them.
    void forceDestroy();

    // The container on the INTERFACE layer and the alerts of the last check, in number order.
    const std::shared_ptr<platform::DisplayContainer>& container() const { return _container; }
    const std::vector<std::shared_ptr<platform::Clip>>& alertas() const { return _alertas; }

private:
    LogrosCkecker();
    void attachContainer();
    std::shared_ptr<platform::Clip> makeAlerta(int n) const;
    void showAlerta(const std::shared_ptr<platform::Clip>& alerta);
    void scheduleForceDestroy();

    std::shared_ptr<platform::DisplayContainer> _container;
    std::vector<std::shared_ptr<platform::Clip>> _alertas;
};
