#pragma once

#include <string>

namespace platform {

// Why a package was refused: the symbol being read ("" outside any symbol), the place in the
// document (a JSON pointer such as "/symbols/A_Main/frames/0/children/2/x", or "byte 120" when
// the text itself is broken) and what is wrong there.
struct ArtworkError {
    std::string symbol;
    std::string place;
    std::string message;

    bool isSet() const { return !message.empty(); }
    // One line for a log: "symbol A_Main, at /symbols/A_Main/frames/0: unknown symbol \"X\"".
    std::string text() const {
        std::string line;
        if (!symbol.empty())
            line += "symbol " + symbol + ", ";
        if (!place.empty())
            line += "at " + place + ": ";
        return line + message;
    }
};

}  // namespace platform
