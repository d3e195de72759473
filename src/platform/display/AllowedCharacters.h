#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The allowed-characters pattern of a text field: the characters a user may type.
//
// The pattern (UTF-8) is read from left to right as single characters and ranges. A character
// followed by a hyphen and another character is a range: every code point from the first to the
// second, both included. A hyphen with no character before it (at the start) or none after it
// (at the end) stands for itself, and so does a hyphen that follows a complete range
// ("a-c-e" is the range a to c, the hyphen, and e). So "0-9A-Za-z@.,-_" allows the digits, the
// letters, "@", "." and every code point from "," to "_"; "-" allows the hyphen alone.
//
// A reversed range ("9-0") holds no code point, since none lies from the first up to the second;
// the rest of the pattern still applies. No character is special besides the hyphen.
//
// The empty pattern allows everything. A non-empty pattern allows only what it names, so a
// pattern made only of reversed ranges (or of bytes that are not UTF-8, which are skipped)
// allows nothing.
class AllowedCharacters {
public:
    AllowedCharacters() = default;
    explicit AllowedCharacters(std::string_view pattern);

    const std::string& pattern() const { return _pattern; }
    bool isRestricted() const { return !_pattern.empty(); }
    bool allows(char32_t c) const;
    // The characters of `text` that the pattern allows, in order.
    std::u32string filter(std::u32string_view text) const;

private:
    std::string _pattern;
    // Sorted, merged, inclusive ranges, searched by bisection.
    std::vector<std::pair<char32_t, char32_t>> _ranges;
};

}  // namespace platform
