/*
 * Converts the registration record to JSON and back under the same three names, so a renamed key
 * must change in both methods.
 */
#include "app/utils/storage/BasicData.h"

#include "app/utils/storage/JsonFields.h"

nlohmann::json BasicData::toJson() const {
    return {{"peso", peso}, {"email", email}, {"fecha", fecha}};
}

BasicData BasicData::fromJson(const nlohmann::json& value) {
    BasicData data;
    data.peso = JsonFields::realField(value, "peso", 0);
    data.email = JsonFields::textField(value, "email");
    data.fecha = JsonFields::textField(value, "fecha");
    return data;
}
