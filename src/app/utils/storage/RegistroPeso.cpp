/*
 * Converts a weigh-in to and from its stored JSON record, and cuts a real weight to the whole
 * number that is filed.
 */
#include "app/utils/storage/RegistroPeso.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/utils/storage/JsonFields.h"

std::int32_t RegistroPeso::toFiledWeight(double peso) {
    // Not-a-number would pass through the clamp unchanged and reach the cast.
    if (std::isnan(peso)) {
        return 0;
    }
    // Clamped before the cast: converting an out-of-range double to an integer is undefined.
    constexpr double LOW = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGH = std::numeric_limits<std::int32_t>::max();
    // 72.9 is filed as 72.
    return static_cast<std::int32_t>(std::trunc(std::clamp(peso, LOW, HIGH)));
}

nlohmann::json RegistroPeso::toJson() const {
    return {{"peso", peso}, {"fecha", fecha}, {"msFecha", msFecha}};
}

RegistroPeso RegistroPeso::fromJson(const nlohmann::json& value) {
    RegistroPeso registro;
    // Missing or mistyped fields become 0 or an empty text, so a damaged record still loads as an
    // entry.
    registro.peso = JsonFields::int32Field(value, "peso");
    registro.fecha = JsonFields::textField(value, "fecha");
    registro.msFecha = JsonFields::int32Field(value, "msFecha");
    return registro;
}
