#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"

// The routine selection. Five buttons open one panel each, replacing the one shown: the warm-up
// (mcCalentamiento, code "e1"), the cool-down (mcEnfriamiento, "e2"), the six timed variants of
// routine 3 (mcRutinas, "e3"), and the level chooser mcTipo for routine 1 ("e4", placed at y = 530)
// or routine 2 ("e5", at y = 695). On entry no panel is visible unless AppData::panelRutinas names
// one (a routine player leading to the warm-up or the cool-down); a hidden panel's buttons take no
// tap.
//
// A variant of routine 3 is handed to its player through AppData::tipoRutina; a level of routine 1
// or 2 opens that level's player (StateRutina1, StateRutina1A, StateRutina2, StateRutina2A): the
// routine is the one whose chooser was opened last ("e4": routine 1, otherwise routine 2).
// Buttons act on their release.
class StateTipoRutinas : public Q3VX_AbstractState {
public:
    static constexpr const char* CALENTAMIENTO = "e1";
    static constexpr const char* ENFRIAMIENTO = "e2";
    static constexpr const char* RUTINAS = "e3";
    static constexpr const char* TIPO_RUTINA1 = "e4";
    static constexpr const char* TIPO_RUTINA2 = "e5";
    // Where the level chooser stands for each routine, in the artwork's coordinates.
    static constexpr double TIPO_Y_RUTINA1 = 530;
    static constexpr double TIPO_Y_RUTINA2 = 695;
    static constexpr int VARIANTES = 6;

    explicit StateTipoRutinas(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    void hideAllRutinas();
    // Shows the panel of a code ("e1" to "e5") alone and remembers the code.
    void showRutina(const std::string& code);

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::string& type() const { return _type; }
    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _parts.buttons(); }

protected:
    void create() override;

private:
    void makeButton(const std::shared_ptr<platform::DisplayContainer>& parent, const std::string& childName,
                    const std::string& id);
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void openVariante(int variante);
    void openNivel(bool avanzados);

    ScreenParts _parts;
    std::shared_ptr<platform::DisplayObject> _mcCalentamiento;
    std::shared_ptr<platform::DisplayObject> _mcEnfriamiento;
    std::shared_ptr<platform::DisplayObject> _mcRutinas;
    std::shared_ptr<platform::DisplayObject> _mcTipo;
    std::string _type;
};
