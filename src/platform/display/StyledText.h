#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/TextFormat.h"

namespace platform {

// Characters (code points) with a complete TextFormat each: the model behind a text field.
// Formats are kept once in a table and referred to by index, so that a long text in one style
// costs one format. Indexes are clamped into range; nothing fails.
class StyledText {
public:
    struct Run {
        int begin;
        int end;  // exclusive
        const TextFormat* format;
    };

    int length() const { return static_cast<int>(_chars.size()); }
    bool empty() const { return _chars.empty(); }
    const std::u32string& chars() const { return _chars; }

    // The format of a character; for an index at or past the end, that of the last character, or
    // `fallback` when the text is empty.
    const TextFormat& formatAt(int index, const TextFormat& fallback) const;

    void assign(std::u32string_view chars, const TextFormat& format);
    // Replaces the characters [begin, end) with `chars` in `format`.
    void replace(int begin, int end, std::u32string_view chars, const TextFormat& format);
    void append(std::u32string_view chars, const TextFormat& format) {
        replace(length(), length(), chars, format);
    }
    void append(const StyledText& other);
    // Sets the values of `over` on the characters [begin, end).
    void applyFormat(const TextFormat& over, int begin, int end);
    // The values shared by all characters of [begin, end); unset where they differ. Empty range:
    // the format at `begin`.
    TextFormat commonFormat(int begin, int end, const TextFormat& fallback) const;
    // Stretches of characters in the same format, in order.
    std::vector<Run> runs() const;

private:
    std::uint32_t intern(const TextFormat& format);
    // Drops table entries no character uses any more, once the table has grown.
    void compact();
    void clampRange(int& begin, int& end) const;

    std::u32string _chars;
    std::vector<std::uint32_t> _formatOf;
    std::vector<TextFormat> _formats;
    size_t _compactAt = 64;
};

}  // namespace platform
