/*
 * Turns a weigh-in into a JSON object and back, using the same three field names both ways; id is
 * not part of that object, so fromJson returns a record whose id is 0.
 */
#include "app/utils/storage/RegistroPeso.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/utils/Int32Clamp.h"
#include "app/utils/storage/JsonFields.h"

std::int32_t RegistroPeso::toFiledWeight(double peso) {
    return Int32Clamp::fromDouble(peso);
}

nlohmann::json RegistroPeso::toJson() const {
    return {{"peso", peso}, {"fecha", fecha}, {"msFecha", msFecha}};
}

RegistroPeso RegistroPeso::fromJson(const nlohmann::json& value) {
    RegistroPeso registro;
    registro.peso = JsonFields::int32Field(value, "peso");
    registro.fecha = JsonFields::textField(value, "fecha");
    registro.msFecha = JsonFields::int32Field(value, "msFecha");
    return registro;
}
