#pragma once

#include <optional>
#include <string>

// Reads the numbers users type into the weight fields. Spanish users write a decimal comma, so a
// comma is taken exactly as a decimal point: "72,5" and "72.5" both read as 72.5.
//
// Accepted: optional spaces around, an optional sign, digits with at most one decimal separator
// (point or comma) and at least one digit ("72", "-70", "72.", ",5"). Anything else (an empty
// text, a lone point, comma or hyphen, "7,,5", "7.2,5", "7-0", letters) does not read as a
// number, and the callers treat it like an empty field.
class NumberText {
public:
    static std::optional<double> read(const std::string& text);
};
