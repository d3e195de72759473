/*
 * Builds the save confirmations, with the weights passing through kilos() for one common number
 * format.
 */
#include "app/ui/SaveNotice.h"

#include <charconv>
#include <cmath>

std::string SaveNotice::serie(std::int32_t repeticiones) {
    return "SERIE GUARDADA · " + std::to_string(repeticiones) +
           (repeticiones == 1 ? " REPETICIÓN" : " REPETICIONES");
}

std::string SaveNotice::peso(double kg) {
    return "PESO GUARDADO · " + kilos(kg) + " KG";
}

std::string SaveNotice::objetivo(double kg) {
    return "OBJETIVO GUARDADO · " + kilos(kg) + " KG";
}

std::string SaveNotice::kilos(double kg) {
    char text[64];
    // to_chars, unlike printf, writes a point whatever the process's locale.
    const auto [end, error] = std::to_chars(text, text + sizeof text, kg, std::chars_format::fixed, 2);
    // Infinities and NaN give "?", as does a number too long for the buffer, such as 1e70.
    if (!std::isfinite(kg) || error != std::errc())
        return "?";
    std::string written(text, end);
    // Two decimals are always written, so the point stops this loop before whole digits are lost:
    // "100.00" becomes "100." and then "100".
    while (written.back() == '0')
        written.pop_back();
    if (written.back() == '.')
        written.pop_back();
    // A tiny negative such as -0.001 is rounded to "-0.00" and trimmed to "-0".
    if (written == "-0")
        written = "0";
    for (char& c : written)
        if (c == '.')
            c = ',';
    return written;
}
