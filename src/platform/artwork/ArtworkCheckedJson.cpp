/*
 * Reads typed values out of parsed JSON and refuses what does not fit by throwing an
 * ArtworkRefusal with the symbol, the place and a message. checkKeys() vets an object's keys and
 * can collect pointers to its values in the same pass. The number, boolean and string readers
 * exist in two forms: one looks the key up in an object and passes the result to the other, which
 * takes a pointer such as those collected, with nullptr standing for an absent key.
 */
#include "platform/artwork/ArtworkCheckedJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/artwork/ArtworkRefusal.h"

namespace platform {

void ArtworkCheckedJson::fail(const std::string& place, const std::string& message) const {
    throw ArtworkRefusal{{_symbol, place, message}};
}

const char* ArtworkCheckedJson::typeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        // The library keeps signed, unsigned and floating-point numbers as separate types; an
        // artist needs only one word for them.
        default:
            return "a number";
    }
}

// When given, found must have room for allowed.size() pointers; slot i belongs to the i-th allowed
// key and stays null if that key is absent. With "x" and "y" allowed, the object {"y": 2} leaves
// found[0] null and points found[1] at the 2. The pointers lead into the object, so they are valid
// only while it lives unchanged.
void ArtworkCheckedJson::checkKeys(const json& object, const std::string& path,
                                   std::initializer_list<std::string_view> allowed,
                                   const json** found) const {
    if (found != nullptr) {
        std::fill(found, found + allowed.size(), nullptr);
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') {
            continue;  // notes of the artist
        }
        auto known = std::find(allowed.begin(), allowed.end(), key);
        if (known == allowed.end()) {
            fail(ArtworkPlace::child(path, key), "unknown key \"" + key + "\"");
        }
        if (found != nullptr) {
            found[known - allowed.begin()] = &*it;
        }
    }
}

const nlohmann::json& ArtworkCheckedJson::objectAt(const json& parent, const char* key,
                                                   const std::string& path) const {
    // The key must be present: for a missing one, at() throws the library's own exception instead
    // of an ArtworkRefusal.
    const json& value = parent.at(key);
    if (!value.is_object()) {
        fail(ArtworkPlace::child(path, key), std::string("expected an object, got ") + typeName(value));
    }
    return value;
}

double ArtworkCheckedJson::numberValue(const json& value, const ArtworkPlace& place, double low,
                                       double high) const {
    if (!value.is_number()) {
        fail(place.text(), std::string("bad number: expected a number, got ") + typeName(value));
    }
    double v = value.get<double>();
    // This has to be tested apart from the range: NaN compares false with both bounds and would
    // pass the check below.
    if (!std::isfinite(v)) {
        fail(place.text(), "bad number: not finite");
    }
    // Both bounds are themselves accepted.
    if (v < low || v > high) {
        fail(place.text(),
             "bad number: " + value.dump() + " is outside " + json(low).dump() + " to " + json(high).dump());
    }
    return v;
}

double ArtworkCheckedJson::number(const json& object, const char* key, double fallback,
                                  const std::string& path, double low, double high) const {
    auto it = object.find(std::string_view(key));
    return number(it == object.end() ? nullptr : &*it, key, fallback, path, low, high);
}

double ArtworkCheckedJson::number(const json* value, const char* key, double fallback,
                                  const std::string& path, double low, double high) const {
    // Only an absent key gives the fallback, which is returned without a range check. An explicit
    // JSON null is a value, so it reaches numberValue() and is refused as "got null".
    return value == nullptr ? fallback : numberValue(*value, ArtworkPlace(path, key), low, high);
}

bool ArtworkCheckedJson::boolean(const json& object, const char* key, bool fallback,
                                 const std::string& path) const {
    auto it = object.find(std::string_view(key));
    return boolean(it == object.end() ? nullptr : &*it, key, fallback, path);
}

bool ArtworkCheckedJson::boolean(const json* value, const char* key, bool fallback,
                                 const std::string& path) const {
    if (value == nullptr) {
        return fallback;
    }
    // There is no conversion from other types: 0, 1 and "true" are refused.
    if (!value->is_boolean()) {
        fail(ArtworkPlace::child(path, key), std::string("expected true or false, got ") + typeName(*value));
    }
    return value->get<bool>();
}

std::string ArtworkCheckedJson::string(const json& object, const char* key, const std::string& fallback,
                                       const std::string& path) const {
    auto it = object.find(std::string_view(key));
    return string(it == object.end() ? nullptr : &*it, key, fallback, path);
}

std::string ArtworkCheckedJson::string(const json* value, const char* key, const std::string& fallback,
                                       const std::string& path) const {
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        fail(ArtworkPlace::child(path, key), std::string("expected a string, got ") + typeName(*value));
    }
    return value->get<std::string>();
}

std::uint32_t ArtworkCheckedJson::color(const json& value, const ArtworkPlace& place) const {
    if (value.is_number()) {
        // A fraction is cut off after the range check, so 255.9 gives 255.
        return static_cast<std::uint32_t>(numberValue(value, place, 0, 0xFFFFFF));
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // start is the length of the prefix, or npos without one. "#FF8000" has start 1 and the
        // required length 7, and its digits give 0xFF8000; "0x12" has start 2 but is shorter than
        // 8, so it falls through to the refusal, as do short forms like "#F80".
        std::size_t start = text.rfind('#', 0) == 0 ? 1 : text.rfind("0x", 0) == 0 ? 2 : std::string::npos;
        // The digits are checked first because std::stoul would stop quietly at the first
        // character that is not one. The lambda takes unsigned char since std::isxdigit is
        // undefined for negative values, which bytes outside ASCII can have as plain char.
        if (start != std::string::npos && text.size() == start + 6 &&
            std::all_of(text.begin() + start, text.end(), [](unsigned char c) { return std::isxdigit(c); })) {
            return static_cast<std::uint32_t>(std::stoul(text.substr(start), nullptr, 16));
        }
    }
    fail(place.text(), "bad colour " + value.dump() + ": expected \"#RRGGBB\"");
}

std::uint32_t ArtworkCheckedJson::colorAt(const json& object, const char* key, std::uint32_t fallback,
                                          const std::string& path) const {
    auto it = object.find(std::string_view(key));
    // The fallback is returned as it is, so a caller may pass a value that color() itself would
    // refuse.
    return it == object.end() ? fallback : color(*it, ArtworkPlace(path, key));
}

}  // namespace platform
