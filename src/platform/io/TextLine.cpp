/*
 * Cuts the text between its first and last non-blank characters.
 */
#include "platform/io/TextLine.h"

namespace platform {

std::string TextLine::trim(const std::string& text) {
    constexpr const char* BLANKS = " \t\r\n";
    const auto first = text.find_first_not_of(BLANKS);
    // Empty or all-blank text has no such character.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

}  // namespace platform
