/*
 * Parses the pattern once into sorted, disjoint ranges, so that each character is tested by a
 * binary search.
 */
#include "platform/display/AllowedCharacters.h"

#include <algorithm>

#include "platform/display/Utf8.h"

namespace platform {

AllowedCharacters::AllowedCharacters(std::string_view pattern) : _pattern(pattern) {
    const std::u32string chars = Utf8::decode(pattern, true);
    std::vector<std::pair<char32_t, char32_t>> ranges;
    size_t i = 0;
    while (i < chars.size()) {
        // In "a-c-e" the first three characters form a range; the next hyphen is followed by "e",
        // not by a hyphen, so it is taken singly.
        if (i + 2 < chars.size() && chars[i + 1] == U'-') {
            // A reversed range is consumed but not stored.
            if (chars[i] <= chars[i + 2])
                ranges.emplace_back(chars[i], chars[i + 2]);
            i += 3;
        } else {
            ranges.emplace_back(chars[i], chars[i]);
            i += 1;
        }
    }
    std::sort(ranges.begin(), ranges.end());
    // Sorted by start, a range can only touch the last one kept. Neighbours join too: a to c and d
    // to f become a to f.
    for (const auto& range : ranges) {
        if (!_ranges.empty() && range.first <= _ranges.back().second + 1)
            _ranges.back().second = std::max(_ranges.back().second, range.second);
        else
            _ranges.push_back(range);
    }
}

bool AllowedCharacters::allows(char32_t c) const {
    if (!isRestricted())
        return true;
    // The first range that starts after c; the one before it is the only candidate.
    auto after = std::upper_bound(_ranges.begin(), _ranges.end(), c,
                                  [](char32_t value, const auto& range) { return value < range.first; });
    return after != _ranges.begin() && c <= std::prev(after)->second;
}

std::u32string AllowedCharacters::filter(std::u32string_view text) const {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (allows(c))
            out.push_back(c);
    }
    return out;
}

}  // namespace platform
