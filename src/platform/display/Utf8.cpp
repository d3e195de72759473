/*
 * Converts between UTF-8 bytes and code points. decode() and length() both walk the bytes with
 * readOne() and step over one byte when it reports a malformed sequence, so their counts agree
 * unless decode() drops invalid bytes. encode() relies on append(), which writes U+FFFD for a
 * value UTF-8 may not carry.
 */
#include "platform/display/Utf8.h"

namespace platform {

// `pos` must be below bytes.size(), as the lead byte is read without a check. `out` is written
// only on success.
int Utf8::readOne(std::string_view bytes, size_t pos, char32_t& out) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    int count;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        count = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + count > bytes.size())
        return 0;
    for (int i = 1; i < count; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms would let one character hide behind several spellings.
    if (value < minimum || !isValid(value))
        return 0;
    out = value;
    return count;
}

std::u32string Utf8::decode(std::string_view bytes, bool dropInvalid) {
    std::u32string out;
    // Enough for any input, since each code point uses at least one byte.
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t c;
        int used = readOne(bytes, pos, c);
        if (used == 0) {
            if (!dropInvalid)
                out.push_back(REPLACEMENT);
            // Skipping one byte lets a valid character after a broken sequence survive: E2 82 41
            // gives two replacements, then `A`.
            ++pos;
            continue;
        }
        out.push_back(c);
        pos += used;
    }
    return out;
}

void Utf8::append(std::string& out, char32_t c) {
    if (!isValid(c))
        c = REPLACEMENT;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::encode(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars)
        append(out, c);
    return out;
}

int Utf8::length(std::string_view bytes) {
    int count = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t c;
        int used = readOne(bytes, pos, c);
        // Must step exactly as decode() does, or the count would differ from the decoded text.
        pos += used == 0 ? 1 : used;
        ++count;
    }
    return count;
}

}  // namespace platform
