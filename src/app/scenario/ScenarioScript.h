#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One line of a scenario script, parsed. Which fields are used depends on the kind.
struct ScenarioLine {
    enum class Kind {
        TODAY,                // today YYYY-MM-DD                     date
        SOCIAL_UNAVAILABLE,   // social unavailable                   (before boot)
        STORE,                // store KEY JSON                       key, json (before boot)
        BOOT,                 // boot
        WAIT,                 // wait MS                              numbers[0]
        SETTLE,               // settle
        TAP,                  // tap PATH [DX DY]                     path, numbers (offset)
        PRESS,                // press PATH [DX DY]                   path, numbers (offset)
        RELEASE,              // release PATH [DX DY]                 path, numbers (offset)
        DRAG,                 // drag PATH DX DY MS                   path, numbers
        WHEEL,                // wheel PATH STEPS                     path, numbers[0]
        TYPE,                 // type "TEXT"                          text
        KEY,                  // key NAME                             key
        ACCEL,                // accel Z...                           numbers
        ACCEL_FILE,           // accel-file PATH                      text (the file)
        SOCIAL_LOGIN,         // social login ok|cancel|fail          key
        SOCIAL_PROFILE,       // social profile JSON                  json
        SOCIAL_PROFILE_FAIL,  // social profile fail
        EXPECT_STATE,         // expect state NAME                    text
        EXPECT_TEXT,          // expect text PATH "TEXT"              path, text
        EXPECT_VISIBLE,       // expect visible PATH true|false       path, flag
        EXPECT_STORE,         // expect store KEY JSON                key, json
        EXPECT_LOG,           // expect log "SUBSTRING"               text
        EXPECT_FRAME,         // expect frame PATH N                  path, numbers[0]
        EXPECT_X,             // expect x PATH N                      path, numbers[0]
        EXPECT_Y,             // expect y PATH N                      path, numbers[0]
        EXPECT_ABSENT,        // expect absent PATH                   path
        EXPECT_COUNT,         // expect count PATH N                  path, numbers[0]
        EXPECT_POSTED,        // expect posted facebook|twitter "TEXT"  key, text
        SCREENSHOT,           // screenshot NAME.png                  text
    };

    Kind kind = Kind::BOOT;
    int number = 0;      // 1-based line number in the file
    std::string source;  // the line as written, without surrounding blanks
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

    bool parse(const std::string& text);
    // Reads and parses a file; a file that cannot be read, is not a regular file or is larger
    // than MAX_FILE_BYTES is an error too (line 0).
    bool load(const std::string& path);

    const std::vector<ScenarioLine>& lines() const { return _lines; }
    const std::string& error() const { return _error; }
    int errorLine() const { return _errorLine; }

    // The names of the kinds of line, as a script writes them ("tap", "expect state", ...), in
    // the order of ScenarioLine::Kind.
    static std::vector<std::string> lineNames();

    // Parses one non-blank, non-comment line; false with `error` set when it is not understood.
    static bool parseLine(const std::string& line, int number, ScenarioLine& out, std::string& error);

private:
    std::vector<ScenarioLine> _lines;
    std::string _error;
    int _errorLine = 0;
};
