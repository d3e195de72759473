/*
 * Reads a typed number in two passes: the first checks the characters and copies them into a plain
 * form, the second lets from_chars convert that copy, so " +72,5 " becomes "72.5" and then 72.5.
 */
#include "app/utils/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>

std::optional<double> NumberText::read(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // isspace is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the casts.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;

    // The digits are copied with a point as the separator, so that from_chars (which ignores the
    // locale) reads them.
    std::string normalised;
    std::size_t i = begin;
    if (i < end && (text[i] == '-' || text[i] == '+')) {
        // from_chars takes no leading plus, so that sign is dropped instead of copied.
        if (text[i] == '-')
            normalised.push_back('-');
        ++i;
    }
    bool separator = false;
    bool digits = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            normalised.push_back(c);
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            normalised.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;

    double value = 0;
    const char* first = normalised.data();
    const char* last = first + normalised.size();
    auto [stop, error] = std::from_chars(first, last, value);
    // Digits alone do not ensure a value: a number too large for a double fails here.
    if (error != std::errc() || stop != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}
