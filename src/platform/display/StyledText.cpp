/*
 * Stores text as characters plus, for each one, an index into a table of formats. Edits change
 * both sequences together, look up or add the format they need, and then let compact drop unused
 * entries once the table is large. Readers follow the index, or walk the text and act where it
 * changes.
 */
#include "platform/display/StyledText.h"

#include <algorithm>

namespace platform {

namespace {
constexpr size_t MIN_COMPACT_AT = 64;
constexpr size_t INTERN_SEARCH = 32;
}  // namespace

// begin is fixed first, so a reversed range becomes empty: with length 5, (4, 2) gives (4, 4).
void StyledText::clampRange(int& begin, int& end) const {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
}

const TextFormat& StyledText::formatAt(int index, const TextFormat& fallback) const {
    if (_chars.empty())
        return fallback;
    index = std::clamp(index, 0, length() - 1);
    return _formats[_formatOf[index]];
}

std::uint32_t StyledText::intern(const TextFormat& format) {
    // Only the latest entries are searched, so that text with very many formats stays linear;
    // a duplicate entry costs a little memory and nothing else.
    size_t stop = _formats.size() > INTERN_SEARCH ? _formats.size() - INTERN_SEARCH : 0;
    for (size_t i = _formats.size(); i-- > stop;) {
        if (_formats[i] == format)
            return static_cast<std::uint32_t>(i);
    }
    _formats.push_back(format);
    return static_cast<std::uint32_t>(_formats.size() - 1);
}

// Renumbers the formats in order of first use. The next run waits until the table has doubled, and
// for at least 64 entries, so its cost is spread over many edits: 50 entries kept means waiting
// for 100.
void StyledText::compact() {
    if (_formats.size() < _compactAt)
        return;
    std::vector<TextFormat> kept;
    std::vector<std::int64_t> newIndex(_formats.size(), -1);
    for (auto& index : _formatOf) {
        if (newIndex[index] < 0) {
            newIndex[index] = static_cast<std::int64_t>(kept.size());
            kept.push_back(_formats[index]);
        }
        index = static_cast<std::uint32_t>(newIndex[index]);
    }
    _formats = std::move(kept);
    _compactAt = std::max(MIN_COMPACT_AT, 2 * _formats.size());
}

void StyledText::assign(std::u32string_view chars, const TextFormat& format) {
    _chars.assign(chars);
    _formats.assign(1, format);
    _formatOf.assign(_chars.size(), 0);
    _compactAt = MIN_COMPACT_AT;
}

void StyledText::replace(int begin, int end, std::u32string_view chars, const TextFormat& format) {
    clampRange(begin, end);
    // Typing and parsing add characters in the format of their neighbour: no lookup then.
    std::uint32_t index =
        (begin > 0 && _formats[_formatOf[begin - 1]] == format) ? _formatOf[begin - 1] : intern(format);
    // The characters and their indexes must stay equally long, so both lose the old range and gain
    // the new one before compact reads them.
    _chars.replace(begin, end - begin, chars);
    _formatOf.erase(_formatOf.begin() + begin, _formatOf.begin() + end);
    _formatOf.insert(_formatOf.begin() + begin, chars.size(), index);
    compact();
}

void StyledText::append(const StyledText& other) {
    for (const Run& run : other.runs())
        append(std::u32string_view(other._chars).substr(run.begin, run.end - run.begin), *run.format);
}

void StyledText::applyFormat(const TextFormat& over, int begin, int end) {
    clampRange(begin, end);
    // Each distinct format of the range maps to one merged format.
    std::vector<std::int64_t> mergedIndex(_formats.size(), -1);
    for (int i = begin; i < end; ++i) {
        std::uint32_t old = _formatOf[i];
        if (old >= mergedIndex.size())
            mergedIndex.resize(old + 1, -1);
        if (mergedIndex[old] < 0) {
            // Merged into a local value first, because intern may grow the table and move its
            // entries.
            TextFormat merged = _formats[old].merged(over);
            mergedIndex[old] = intern(merged);
        }
        _formatOf[i] = static_cast<std::uint32_t>(mergedIndex[old]);
    }
    compact();
}

TextFormat StyledText::commonFormat(int begin, int end, const TextFormat& fallback) const {
    clampRange(begin, end);
    if (begin == end)
        return formatAt(begin, fallback);
    TextFormat result = _formats[_formatOf[begin]];
    std::uint32_t last = _formatOf[begin];
    for (int i = begin + 1; i < end; ++i) {
        // Only a change of index can narrow the result, so stretches in one format cost a single
        // comparison per character.
        if (_formatOf[i] != last) {
            last = _formatOf[i];
            result = result.common(_formats[last]);
        }
    }
    return result;
}

// The format pointers lead into the table and hold only until the next edit.
std::vector<StyledText::Run> StyledText::runs() const {
    std::vector<Run> out;
    int begin = 0;
    for (int i = 1; i <= length(); ++i) {
        if (i == length() || _formatOf[i] != _formatOf[begin]) {
            out.push_back({begin, i, &_formats[_formatOf[begin]]});
            begin = i;
        }
    }
    return out;
}

}  // namespace platform
