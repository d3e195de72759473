/*
 * Maps a training series to and from JSON; both directions rely on the same four key names, since
 * a key changed in one alone would read back as its default.
 */
#include "app/utils/storage/RegistroSerie.h"

#include "app/utils/storage/JsonFields.h"

nlohmann::json RegistroSerie::toJson() const {
    return {{"repeticiones", repeticiones}, {"tiempo", tiempo}, {"fecha", fecha}, {"msFecha", msFecha}};
}

RegistroSerie RegistroSerie::fromJson(const nlohmann::json& value) {
    RegistroSerie serie;
    serie.repeticiones = JsonFields::int32Field(value, "repeticiones");
    serie.tiempo = JsonFields::int32Field(value, "tiempo");
    serie.fecha = JsonFields::textField(value, "fecha");
    serie.msFecha = JsonFields::int32Field(value, "msFecha");
    return serie;
}
