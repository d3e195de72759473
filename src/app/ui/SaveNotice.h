#pragma once

#include <cstdint>
#include <string>

// The texts of the toast that confirms a save, each with what was saved:
// "SERIE GUARDADA · 12 REPETICIONES", "PESO GUARDADO · 72 KG", "OBJETIVO GUARDADO · 68,5 KG".
// Weights are written with a decimal comma and without trailing zeros.
class SaveNotice {
public:
    static std::string serie(std::int32_t repeticiones);
    static std::string peso(double kg);
    static std::string objetivo(double kg);
    // A weight as the notices write it: "72", "72,5", "-0,25".
    static std::string kilos(double kg);
};
