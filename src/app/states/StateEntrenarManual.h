#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

// The manual log: a series done without live counting, typed in as repetitions and a duration in
// hours, minutes and seconds. Each of the four fields opens the text dialog with its title (digits
// only, four for the repetitions, two for the others); the fields' texts are the only model. The
// dialog saves no repetitions but 1 to REPETICIONES_MAX and tells why it refuses the others.
//
// The release of "guardar" reads the four texts as whole numbers (an empty field is 0, leading zeros
// are dropped) and, when the repetitions are not 0, stores a series of today with the duration
// ((hours × 60) + minutes) × 60 + seconds (no field is held to a clock range: 90 seconds are 90
// seconds), then runs the achievement check and says so in a toast ("SERIE GUARDADA · 12
// REPETICIONES"). Either way the main menu opens. Leaving by the side menu or the Back key stores
// nothing.
class StateEntrenarManual : public Q3VX_AbstractState {
public:
    static constexpr const char* REPETICIONES_TITLE = "REPETICIONES";
    static constexpr const char* HORAS_TITLE = "HORAS";
    static constexpr const char* MINUTOS_TITLE = "MINUTOS";
    static constexpr const char* SEGUNDOS_TITLE = "SEGUNDOS";
    static constexpr const char* DIALOG_RESTRICT = "0-9";
    static constexpr int REPETICIONES_MAX_CHARS = 4;
    static constexpr int TIME_MAX_CHARS = 2;
    static constexpr std::int32_t REPETICIONES_MAX = 9999;

    explicit StateEntrenarManual(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // A field's text as a whole number: 0 for an empty text or one that is not all digits (spaces
    // around are allowed); a number beyond the 32-bit range is taken as the largest one.
    static std::int32_t fieldValue(const std::string& text);
    // What the repetitions' dialog accepts (the history's correction asks the same).
    static InputTextDialog::Check repeticionesCheck();

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void save();
    std::int32_t valueOf(const std::shared_ptr<platform::TextField>& field) const;

    ScreenParts _parts;
    std::shared_ptr<platform::TextField> _tfRepeticiones;
    std::shared_ptr<platform::TextField> _tfHoras;
    std::shared_ptr<platform::TextField> _tfMinutos;
    std::shared_ptr<platform::TextField> _tfSegundos;
    // Set by the first "guardar": a second release before the menu opens stores nothing more.
    bool _saved = false;
};
