#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// Lenient reading of stored values: a missing or mistyped value gives the fallback instead of
// throwing, so one odd entry written by an older or damaged run cannot stop the app from loading.
class JsonFields {
public:
    // A number as a 32-bit integer: fractions cut toward zero, clamped to the 32-bit range.
    static std::int32_t toInt32(const nlohmann::json& value, std::int32_t fallback = 0);
    static double toReal(const nlohmann::json& value, double fallback);
    static std::int32_t int32Field(const nlohmann::json& record, const char* name, std::int32_t fallback = 0);
    static double realField(const nlohmann::json& record, const char* name, double fallback);
    static std::string textField(const nlohmann::json& record, const char* name);
};
