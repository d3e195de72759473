#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/artwork/ArtworkPlace.h"

namespace platform {

// Reads values of a package document with their types and ranges checked. Every fault throws an
// ArtworkRefusal naming the symbol being read (setSymbol), the place and what is wrong; a value
// that is absent takes the fallback given.
class ArtworkCheckedJson {
public:
    using json = nlohmann::json;

    static constexpr double HUGE_COORD = 1e7;

    void setSymbol(const std::string& symbol) { _symbol = symbol; }

    [[noreturn]] void fail(const std::string& place, const std::string& message) const;

    // Refuses keys other than `allowed` and notes of the artist (keys starting with "_"). With
    // `found`, found[i] is set to the value of allowed[i] (nullptr when absent), so that a
    // reader of many keys looks each up once.
    void checkKeys(const json& object, const std::string& path,
                   std::initializer_list<std::string_view> allowed, const json** found = nullptr) const;
    const json& objectAt(const json& parent, const char* key, const std::string& path) const;
    double numberValue(const json& value, const ArtworkPlace& place, double low, double high) const;
    double number(const json& object, const char* key, double fallback, const std::string& path, double low,
                  double high) const;
    bool boolean(const json& object, const char* key, bool fallback, const std::string& path) const;
    std::string string(const json& object, const char* key, const std::string& fallback,
                       const std::string& path) const;
    // The same for a value already found (nullptr: absent) at `key` under `path`.
    double number(const json* value, const char* key, double fallback, const std::string& path, double low,
                  double high) const;
    bool boolean(const json* value, const char* key, bool fallback, const std::string& path) const;
    std::string string(const json* value, const char* key, const std::string& fallback,
                       const std::string& path) const;
    // "#RRGGBB", "0xRRGGBB" or a number up to 0xFFFFFF.
    std::uint32_t color(const json& value, const ArtworkPlace& place) const;
    std::uint32_t colorAt(const json& object, const char* key, std::uint32_t fallback,
                          const std::string& path) const;

    // "a string", "an object", ... for messages.
    static const char* typeName(const json& value);

private:
    std::string _symbol;
};

}  // namespace platform
