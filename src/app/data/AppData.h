#pragma once

#include <cstdint>
#include <string>

// The values handed from screen to screen outside the store: the variant of routine 3 chosen on
// the routine selection and read by the timed routine player, and the panel the routine selection
// opens with when a player leads back to it. Lives as long as the process.
class AppData {
public:
    static AppData& getInstance();

    // The variant 1 to 6; 0 until a screen sets it.
    std::int32_t tipoRutina = 0;
    // A panel code of StateTipoRutinas ("e1" the warm-up, "e2" the cool-down); empty for none. The
    // routine selection takes it when it is built and clears it.
    std::string panelRutinas;
};
