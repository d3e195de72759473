/*
 * Turns instants and calendar dates into date texts and back, with platform::LocalDate doing the
 * calendar work and the overloads of getFormattedDate() meeting in the one that formats with TS.
 */
#include "app/utils/DateUtils.h"

#include <charconv>
#include <vector>

std::string DateUtils::getFormattedDate() {
    return getFormattedDate(platform::LocalDate::today());
}

std::string DateUtils::getFormattedDate(std::int64_t epochMs) {
    return getFormattedDate(platform::LocalDate::fromEpochMs(epochMs));
}

std::string DateUtils::getFormattedDate(const platform::LocalDate& date) {
    return date.format(TS);
}

std::optional<platform::LocalDate> DateUtils::parseDate(const std::string& text) {
    std::vector<int> parts;
    std::size_t start = 0;
    // The loop may read a fourth piece, so that "2015-08-07-1" ends with four parts and is refused
    // below instead of passing as its first three; a longer text stops there too.
    while (parts.size() <= 3) {
        std::size_t end = text.find(TS, start);
        std::string_view piece(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        int value = 0;
        auto [next, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Each piece must be a whole number and nothing else ("08", not "08x" or "").
        if (piece.empty() || error != std::errc() || next != piece.data() + piece.size()) {
            return std::nullopt;
        }
        parts.push_back(value);
        if (end == std::string::npos) {
            break;
        }
        start = end + TS.size();
    }
    if (parts.size() != 3) {
        return std::nullopt;
    }
    // The pieces are plain whole numbers by now; whether such a day exists is left to fromYmd.
    return platform::LocalDate::fromYmd(parts[0], parts[1], parts[2]);
}

std::optional<std::int64_t> DateUtils::toMidnightMs(const std::string& text) {
    auto date = parseDate(text);
    if (!date) {
        return std::nullopt;
    }
    return date->localMidnightEpochMs();
}
