// Allowed-characters patterns: the input up to its first newline is the pattern, the rest the text
// typed. What the filter keeps is allowed, in order, and an empty pattern keeps everything.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/display/AllowedCharacters.h"
#include "platform/display/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view typed =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const platform::AllowedCharacters allowed(pattern);
    const std::u32string text = platform::Utf8::decode(typed);
    const std::u32string kept = allowed.filter(text);
    if (kept.size() > text.size() || (!allowed.isRestricted() && kept != text)) {
        std::abort();
    }
    std::size_t at = 0;
    for (char32_t c : kept) {
        if (!allowed.allows(c)) {
            std::abort();
        }
        at = text.find(c, at);
        if (at == std::u32string::npos) {
            std::abort();
        }
        ++at;
    }
    return 0;
}
