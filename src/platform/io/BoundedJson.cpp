/*
 * Parses JSON text after a single scan has bounded its nesting, so parse() builds no value from
 * text that tooDeep() refuses.
 */
#include "platform/io/BoundedJson.h"

namespace platform {

bool BoundedJson::tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 512 open brackets pass; the 513th is refused.
            if (++depth > MAX_DEPTH) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<nlohmann::json> BoundedJson::parse(std::string_view text, std::string& error) {
    if (tooDeep(text)) {
        error = "is nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return std::nullopt;
    }
    // With exceptions off, broken text comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        error = "is not valid JSON";
        return std::nullopt;
    }
    return value;
}

}  // namespace platform
