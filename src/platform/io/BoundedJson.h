#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// JSON text that comes from outside the program (a file, a stored row, a line of a script),
// parsed with a bound on how deeply arrays and objects nest. Parsing itself keeps its own stack,
// but printing, copying and comparing a value recurse once per level, so a value nested a few
// hundred thousand levels deep would overflow the stack long after it was read. Deeper text is
// refused before a value is built.
class BoundedJson {
public:
    static constexpr int MAX_DEPTH = 512;

    // The value, or nullopt with `error` saying why: "is not valid JSON" or "is nested deeper
    // than 512 levels".
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& error);
    // Whether arrays and objects nest deeper than MAX_DEPTH anywhere in the text; brackets in
    // strings do not count. Reads the text once, without parsing it.
    static bool tooDeep(std::string_view text);
};

}  // namespace platform
