#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct ScenarioCommand;

// One line of a scenario script, parsed. Which fields are used depends on its kind, its row in
// ScenarioCommand, whose reader fills them.
struct ScenarioLine {
    const ScenarioCommand* command = nullptr;  // the row of the line's kind; set by the parser
    int number = 0;                            // 1-based line number in the file
    std::string source;                        // the line as written, without surrounding blanks
    std::string path;
    std::string text;
    std::string key;
    nlohmann::json json;
    std::vector<double> numbers;
    bool flag = false;
    int year = 0, month = 0, day = 0;

    // Whether the app must be running for this line (the runner boots it first).
    bool needsApp() const;
    // Whether the line only makes sense before the app starts.
    bool beforeBootOnly() const;
    // The name of the line's kind, as a script writes it ("tap", "expect state", ...).
    const char* name() const;
};

// The parser of scenario scripts: one command a line; "#" starts a comment line; blank lines are
// ignored. Words are separated by blanks; a text in double quotes may hold blanks, and a backslash
// before a quote or a backslash takes it as it is. JSON arguments take the rest of the line.
//
// parse() keeps nothing of a rejected script: lines() is then empty and error() names the line.
class ScenarioScript {
public:
    // Bounds on a script: its file's size, and the virtual time a wait or a drag may cover (an
    // hour; the date is set with "today").
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr std::int64_t MAX_DURATION_MS = 3600000;
    // The real time a "wait real" may take: a script runs unattended and must end.
    static constexpr std::int64_t MAX_REAL_WAIT_MS = 60000;

    bool parse(const std::string& text);
    // Reads and parses a file; a file that cannot be read, is not a regular file or is larger
    // than MAX_FILE_BYTES is an error too (line 0).
    bool load(const std::string& path);

    const std::vector<ScenarioLine>& lines() const { return _lines; }
    const std::string& error() const { return _error; }
    int errorLine() const { return _errorLine; }

    // The names of the kinds of line, as a script writes them ("tap", "expect state", ...), in
    // the order of the rows.
    static std::vector<std::string> lineNames();

    // Parses one non-blank, non-comment line; false with `error` set when it is not understood.
    static bool parseLine(const std::string& line, int number, ScenarioLine& out, std::string& error);

private:
    std::vector<ScenarioLine> _lines;
    std::string _error;
    int _errorLine = 0;
};
