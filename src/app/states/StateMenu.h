#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/states/ScreenParts.h"
#include "app/ui/RefusalNote.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

// The hub: five large buttons lead to training, routines, statistics, plans and achievements, and
// the side menu becomes visible here with its banner strip. Every way back to the hub ends here.
//
// Before the achievements are opened from here for the first time (no goal stored yet), "logros"
// shows the goal panel mcPesoIdeal instead; it stays until the screen is left. Its two fields open
// the text dialog ("PESO ACTUAL", "0-9,.", 4; "PESO IDEAL", "0-9.,-", 4). Its "guardar" stores
// both weights and the direction ("s" when the goal is above the current weight, else "b"), then
// opens the achievement list, and a toast says the goal ("OBJETIVO GUARDADO · 68 KG"). The dialog
// keeps neither weight unless it reads as a number (NumberText: a decimal comma counts as a point);
// a field left empty makes "guardar" store nothing and say which weight is missing in the panel's
// tfAviso (PESO_MISSING). Negative goals are taken as typed.
//
// Buttons act on their release. A section whose screen is not built yet only logs (SectionScreens).
class StateMenu : public Q3VX_AbstractState {
public:
    static constexpr const char* ACTUAL_DIALOG_TITLE = "PESO ACTUAL";
    static constexpr const char* ACTUAL_DIALOG_RESTRICT = "0-9,.";
    static constexpr const char* IDEAL_DIALOG_TITLE = "PESO IDEAL";
    static constexpr const char* IDEAL_DIALOG_RESTRICT = "0-9.,-";
    static constexpr int DIALOG_MAX_CHARS = 4;
    static constexpr const char* SUBIR = "s";
    static constexpr const char* BAJAR = "b";
    static constexpr const char* PESO_MISSING = "ESCRIBE TU PESO ACTUAL Y TU PESO IDEAL";

    explicit StateMenu(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // The direction of a goal: "s" when it lies above the current weight, otherwise "b".
    static std::string direction(double current, double goal);

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _parts.buttons(); }

protected:
    void create() override;

private:
    void makeButton(const std::shared_ptr<platform::DisplayContainer>& parent, const std::string& childName,
                    const std::string& id);
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void openLogros();
    void saveGoal();
    // Asks the loop for the screen of a section; false when that screen is not built yet.
    bool openSection(const std::string& id);

    ScreenParts _parts;
    std::shared_ptr<platform::DisplayObject> _mcPesoIdeal;
    std::shared_ptr<platform::TextField> _tfPesoActual;
    std::shared_ptr<platform::TextField> _tfPesoIdeal;
    RefusalNote _aviso;
};
