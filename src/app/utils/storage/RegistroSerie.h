#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// One training series: repetitions, duration in seconds and the date text of the day it was
// recorded. Stored as a JSON object under the field names below; msFecha is always 0.
class RegistroSerie {
public:
    RegistroSerie() = default;
    RegistroSerie(std::int32_t repeticiones, std::int32_t tiempo, std::string fecha)
        : repeticiones(repeticiones), tiempo(tiempo), fecha(std::move(fecha)) {}

    // {"repeticiones": .., "tiempo": .., "fecha": "..", "msFecha": 0}
    nlohmann::json toJson() const;
    // Reads the fields by name; a missing or mistyped field keeps its default (0 or "").
    static RegistroSerie fromJson(const nlohmann::json& value);

    std::int32_t repeticiones = 0;
    std::int32_t tiempo = 0;
    std::string fecha;
    std::int32_t msFecha = 0;
    // The stored record's id (see platform::RecordTable); 0 for one not read from the store.
    std::int64_t id = 0;
};
