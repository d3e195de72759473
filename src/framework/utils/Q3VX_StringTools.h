#pragma once

#include <optional>
#include <string>

// Text checks shared by the framework.
class Q3VX_StringTools {
public:
    // False for a missing text, an empty one or one of spaces only. Only the space character counts
    // as blank: a text of tabs or line breaks has content.
    static bool validateString(const std::optional<std::string>& text);
};
