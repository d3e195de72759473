#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The lines of a small script file: one directive per line, a word followed by its argument
// ("login cancel", "profile {...}"). Blank lines and lines starting with `#` are skipped.
struct ScriptLine {
    int number = 0;
    std::string word;
    std::string argument;  // the rest of the line, trimmed
};

class ScriptLines {
public:
    static std::vector<ScriptLine> split(const std::string& text);
    // Reads a whole file; false when it cannot be read.
    static bool readFile(const std::string& path, std::string& content);
    // "yes"/"no", "true"/"false", "on"/"off"; false for anything else.
    static bool parseSwitch(const std::string& text, bool& value);
    // A whole number of milliseconds, 0 or more.
    static bool parseDelay(const std::string& text, std::int64_t& value);
    // The message for a rejected line: "line <number>: <why>".
    static std::string lineError(const ScriptLine& line, const std::string& why);
    // Reads the file at `path` and hands its text to `parse`. On failure `error` says why, led by
    // the path ("cannot read <path>" or "<path>: " + what `parse` left in `error`).
    static bool loadFile(const std::string& path, std::string& error,
                         const std::function<bool(const std::string&)>& parse);
};

}  // namespace platform
