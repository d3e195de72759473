#pragma once

#include <string>

namespace platform {

// Helpers for the line-oriented plain-text files the program reads (recordings, scripts).
class TextLine {
public:
    // The text without the spaces, tabs and line ends at either end.
    static std::string trim(const std::string& text);
};

}  // namespace platform
