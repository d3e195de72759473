#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 conversions for text fields, which count and edit in code points. Decoding never fails:
// a byte that does not start a well-formed sequence (a stray continuation byte, an overlong form,
// a surrogate, a value above U+10FFFF, a sequence cut short) becomes U+FFFD, or is dropped when
// asked, and decoding resumes at the next byte.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    static std::u32string decode(std::string_view bytes, bool dropInvalid = false);
    static std::string encode(std::u32string_view chars);
    static void append(std::string& out, char32_t c);
    // Number of code points, counted as decode() would.
    static int length(std::string_view bytes);
    // Whether the value is a code point that UTF-8 may carry.
    static bool isValid(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

private:
    // Reads one sequence at `pos`; returns its length in bytes, or 0 when it is malformed.
    static int readOne(std::string_view bytes, size_t pos, char32_t& out);
};

}  // namespace platform
