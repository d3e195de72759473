#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// One weigh-in. The weight is filed as a whole number: a fraction is cut off toward zero (72.8 is
// filed as 72), not-a-number becomes 0 and values beyond the 32-bit range are clamped to it.
// Stored as a JSON object {"peso": .., "fecha": "..", "msFecha": 0}.
class RegistroPeso {
public:
    RegistroPeso() = default;
    RegistroPeso(double peso, std::string fecha) : peso(toFiledWeight(peso)), fecha(std::move(fecha)) {}

    // The whole number a weight is filed as (see the class comment).
    static std::int32_t toFiledWeight(double peso);

    nlohmann::json toJson() const;
    // Reads the fields by name; a missing or mistyped field keeps its default (0 or "").
    static RegistroPeso fromJson(const nlohmann::json& value);

    std::int32_t peso = 0;
    std::string fecha;
    std::int32_t msFecha = 0;
    // The stored record's id (see platform::RecordTable); 0 for one not read from the store.
    std::int64_t id = 0;
};
