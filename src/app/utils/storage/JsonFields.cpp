/*
 * Converts JSON values to plain numbers and texts without throwing on a wrong type. The field
 * readers check that the record is an object, look the name up and pass what they find to
 * toInt32() or toReal(). Those two choose the conversion by the type the value was stored with,
 * and give the fallback when it is no number.
 */
#include "app/utils/storage/JsonFields.h"
#include "app/utils/Int32Clamp.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t JsonFields::toInt32(const nlohmann::json& value, std::int32_t fallback) {
    if (value.is_number_integer()) {
        // An unsigned value above the signed 64-bit maximum is capped before the cast, which would
        // otherwise make it negative: 2^63 would end as -2147483648 instead of 2147483647.
        auto wide = value.is_number_unsigned()
                        ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                              value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                        : value.get<std::int64_t>();
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    if (value.is_number_float()) {
        double real = value.get<double>();
        if (std::isnan(real)) {
            return fallback;
        }
        return Int32Clamp::fromDouble(real);
    }
    return fallback;
}

double JsonFields::toReal(const nlohmann::json& value, double fallback) {
    return value.is_number() ? value.get<double>() : fallback;
}

std::int32_t JsonFields::int32Field(const nlohmann::json& record, const char* name, std::int32_t fallback) {
    if (!record.is_object()) {
        return fallback;
    }
    auto found = record.find(name);
    return found == record.end() ? fallback : toInt32(*found, fallback);
}

double JsonFields::realField(const nlohmann::json& record, const char* name, double fallback) {
    if (!record.is_object()) {
        return fallback;
    }
    auto found = record.find(name);
    return found == record.end() ? fallback : toReal(*found, fallback);
}

std::string JsonFields::textField(const nlohmann::json& record, const char* name) {
    if (!record.is_object()) {
        return "";
    }
    auto found = record.find(name);
    return found != record.end() && found->is_string() ? found->get<std::string>() : "";
}
