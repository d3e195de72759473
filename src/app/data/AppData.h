#pragma once

#include <cstdint>

// The one value handed from screen to screen outside the store: the variant of routine 3 chosen on
// the routine selection and read by the timed routine player. Lives as long as the process.
class AppData {
public:
    static AppData& getInstance();

    // The variant 1 to 6; 0 until a screen sets it.
    std::int32_t tipoRutina = 0;
};
