#include "app/scenario/ScenarioScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/io/BoundedFile.h"
#include "platform/io/BoundedJson.h"

namespace {

using Kind = ScenarioLine::Kind;

// Frames and object counts are small; a larger number is a typing error, not a test.
constexpr double MAX_COUNT = 1e6;

std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Reads words and quoted texts from a line, left to right.
class Cursor {
public:
    explicit Cursor(const std::string& text) : _text(text) {}

    bool atEnd() {
        skipBlanks();
        return _at >= _text.size();
    }
    // The next word (up to a blank); "" at the end.
    std::string word() {
        skipBlanks();
        std::size_t start = _at;
        while (_at < _text.size() && !isBlank(_text[_at]))
            ++_at;
        return _text.substr(start, _at - start);
    }
    // A text in double quotes; false (with `error`) when the next word is not one.
    bool quoted(std::string& out, std::string& error) {
        skipBlanks();
        if (_at >= _text.size() || _text[_at] != '"') {
            error = "expected a text in double quotes";
            return false;
        }
        ++_at;
        out.clear();
        while (_at < _text.size()) {
            char c = _text[_at++];
            if (c == '"') {
                if (_at < _text.size() && !isBlank(_text[_at])) {
                    error = "a quoted text must be followed by a blank";
                    return false;
                }
                return true;
            }
            if (c == '\\') {
                if (_at >= _text.size() || (_text[_at] != '"' && _text[_at] != '\\')) {
                    error = "only \\\" and \\\\ may follow a backslash";
                    return false;
                }
                c = _text[_at++];
            }
            out.push_back(c);
        }
        error = "the quoted text is not closed";
        return false;
    }
    // A word, or a text in double quotes (for paths and names).
    bool wordOrQuoted(std::string& out, std::string& error) {
        skipBlanks();
        if (_at < _text.size() && _text[_at] == '"')
            return quoted(out, error);
        out = word();
        if (out.empty()) {
            error = "a word is missing";
            return false;
        }
        return true;
    }
    std::string rest() {
        skipBlanks();
        std::string all = _text.substr(_at);
        _at = _text.size();
        return trim(all);
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    void skipBlanks() {
        while (_at < _text.size() && isBlank(_text[_at]))
            ++_at;
    }
    const std::string& _text;
    std::size_t _at = 0;
};

bool number(const std::string& word, double& out) {
    if (word.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

bool date(const std::string& word, ScenarioLine& line) {
    if (word.size() != 10 || word[4] != '-' || word[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (word[i] < '0' || word[i] > '9')
            return false;
    line.year = std::stoi(word.substr(0, 4));
    line.month = std::stoi(word.substr(5, 2));
    line.day = std::stoi(word.substr(8, 2));
    static const int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (line.month < 1 || line.month > 12 || line.day < 1 || line.day > DAYS[line.month - 1])
        return false;
    bool leap = (line.year % 4 == 0 && line.year % 100 != 0) || line.year % 400 == 0;
    return !(line.month == 2 && line.day == 29 && !leap);
}

// A JSON argument; false when it is not one, with the reason in `why` ("" for a missing one).
bool json(const std::string& text, nlohmann::json& out, std::string* why = nullptr) {
    std::string reason;
    auto parsed = text.empty() ? std::nullopt : platform::BoundedJson::parse(text, reason);
    if (why)
        *why = reason;
    if (!parsed)
        return false;
    out = std::move(*parsed);
    return true;
}

// The reason a JSON argument was refused, for the line's error: " (the value is nested ...)".
std::string because(const std::string& why) {
    return why.empty() ? "" : " (the value " + why + ")";
}

// A whole number of milliseconds the virtual clock can run through.
bool duration(const std::string& word, double& ms) {
    return number(word, ms) && ms >= 0 && ms <= double(ScenarioScript::MAX_DURATION_MS) &&
           ms == std::floor(ms);
}

// A screenshot goes into the shots folder and nowhere else: a plain file name ending in ".png".
bool shotName(const std::string& name) {
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name[0] == '.')
        return false;
    return true;
}

}  // namespace

bool ScenarioLine::needsApp() const {
    switch (kind) {
        case Kind::TODAY:
        case Kind::SOCIAL_UNAVAILABLE:
        case Kind::STORE:
        case Kind::BOOT:
        case Kind::SOCIAL_LOGIN:
        case Kind::SOCIAL_PROFILE:
        case Kind::SOCIAL_PROFILE_FAIL:
            return false;
        default:
            return true;
    }
}

bool ScenarioScript::parseLine(const std::string& text, int lineNumber, ScenarioLine& line,
                               std::string& error) {
    line = ScenarioLine();
    line.number = lineNumber;
    line.source = trim(text);
    Cursor cursor(line.source);
    std::string command = cursor.word();

    auto noMore = [&]() {
        if (!cursor.atEnd()) {
            error = "unexpected text after \"" + command + "\": " + cursor.rest();
            return false;
        }
        return true;
    };
    auto pathArgument = [&]() {
        if (!cursor.wordOrQuoted(line.path, error)) {
            error = command + " needs a PATH";
            return false;
        }
        return true;
    };

    if (command == "today") {
        line.kind = Kind::TODAY;
        std::string word = cursor.word();
        if (!date(word, line)) {
            error = "today needs a date YYYY-MM-DD that exists, not \"" + word + "\"";
            return false;
        }
        return noMore();
    }
    if (command == "boot" || command == "settle") {
        line.kind = command == "boot" ? Kind::BOOT : Kind::SETTLE;
        return noMore();
    }
    if (command == "store") {
        line.kind = Kind::STORE;
        line.key = cursor.word();
        std::string why;
        if (line.key.empty() || !json(cursor.rest(), line.json, &why)) {
            error = "store needs a KEY and a JSON value" + because(why);
            return false;
        }
        return true;
    }
    if (command == "wait") {
        line.kind = Kind::WAIT;
        double ms = 0;
        if (!duration(cursor.word(), ms)) {
            error = "wait needs a whole number of milliseconds from 0 to " + std::to_string(MAX_DURATION_MS);
            return false;
        }
        line.numbers = {ms};
        return noMore();
    }
    if (command == "tap" || command == "press" || command == "release") {
        line.kind = command == "tap" ? Kind::TAP : command == "press" ? Kind::PRESS : Kind::RELEASE;
        if (!pathArgument())
            return false;
        // An optional offset from the object's centre, for a point that no object of its own marks.
        if (cursor.atEnd())
            return true;
        double dx = 0, dy = 0;
        if (!number(cursor.word(), dx) || !number(cursor.word(), dy)) {
            error = command + " takes PATH, or PATH DX DY (an offset from its centre)";
            return false;
        }
        line.numbers = {dx, dy};
        return noMore();
    }
    if (command == "drag") {
        line.kind = Kind::DRAG;
        if (!pathArgument())
            return false;
        for (int i = 0; i < 3; ++i) {
            double value = 0;
            if (i < 2 ? !number(cursor.word(), value) : !duration(cursor.word(), value)) {
                error = "drag needs PATH DX DY MS (MS a whole number from 0 to " +
                        std::to_string(MAX_DURATION_MS) + ")";
                return false;
            }
            line.numbers.push_back(value);
        }
        return noMore();
    }
    if (command == "type") {
        line.kind = Kind::TYPE;
        return cursor.quoted(line.text, error) && noMore();
    }
    if (command == "key") {
        line.kind = Kind::KEY;
        line.key = cursor.word();
        if (line.key.empty()) {
            error = "key needs a key name";
            return false;
        }
        return noMore();
    }
    if (command == "accel") {
        line.kind = Kind::ACCEL;
        while (!cursor.atEnd()) {
            std::string word = cursor.word();
            double value = 0;
            if (!number(word, value)) {
                error = "accel takes numbers (z in g), not \"" + word + "\"";
                return false;
            }
            line.numbers.push_back(value);
        }
        if (line.numbers.empty()) {
            error = "accel needs at least one reading";
            return false;
        }
        return true;
    }
    if (command == "accel-file") {
        line.kind = Kind::ACCEL_FILE;
        if (!cursor.wordOrQuoted(line.text, error)) {
            error = "accel-file needs a file";
            return false;
        }
        return noMore();
    }
    if (command == "social") {
        std::string what = cursor.word();
        if (what == "unavailable") {
            line.kind = Kind::SOCIAL_UNAVAILABLE;
            return noMore();
        }
        if (what == "login") {
            line.kind = Kind::SOCIAL_LOGIN;
            line.key = cursor.word();
            if (line.key != "ok" && line.key != "cancel" && line.key != "fail") {
                error = "social login needs ok, cancel or fail";
                return false;
            }
            return noMore();
        }
        if (what == "profile") {
            std::string rest = cursor.rest();
            if (rest == "fail") {
                line.kind = Kind::SOCIAL_PROFILE_FAIL;
                return true;
            }
            line.kind = Kind::SOCIAL_PROFILE;
            std::string why;
            if (!json(rest, line.json, &why)) {
                error = "social profile needs a JSON value or fail" + because(why);
                return false;
            }
            return true;
        }
        error = "social needs unavailable, login or profile";
        return false;
    }
    if (command == "expect") {
        std::string what = cursor.word();
        if (what == "state") {
            line.kind = Kind::EXPECT_STATE;
            line.text = cursor.word();
            if (line.text.empty()) {
                error = "expect state needs a state class name";
                return false;
            }
            return noMore();
        }
        if (what == "text") {
            line.kind = Kind::EXPECT_TEXT;
            return pathArgument() && cursor.quoted(line.text, error) && noMore();
        }
        if (what == "visible") {
            line.kind = Kind::EXPECT_VISIBLE;
            if (!pathArgument())
                return false;
            std::string value = cursor.word();
            if (value != "true" && value != "false") {
                error = "expect visible needs PATH true or PATH false";
                return false;
            }
            line.flag = value == "true";
            return noMore();
        }
        if (what == "store") {
            line.kind = Kind::EXPECT_STORE;
            line.key = cursor.word();
            std::string why;
            if (line.key.empty() || !json(cursor.rest(), line.json, &why)) {
                error = "expect store needs a KEY and a JSON value" + because(why);
                return false;
            }
            return true;
        }
        if (what == "log") {
            line.kind = Kind::EXPECT_LOG;
            return cursor.quoted(line.text, error) && noMore();
        }
        if (what == "frame" || what == "count") {
            line.kind = what == "frame" ? Kind::EXPECT_FRAME : Kind::EXPECT_COUNT;
            if (!pathArgument())
                return false;
            double value = 0;
            const double least = what == "frame" ? 1 : 0;
            if (!number(cursor.word(), value) || value < least || value != std::floor(value) ||
                value > MAX_COUNT) {
                error = "expect " + what + " needs PATH and a whole number, " + std::to_string(int(least)) +
                        " or more";
                return false;
            }
            line.numbers = {value};
            return noMore();
        }
        if (what == "x" || what == "y") {
            line.kind = what == "x" ? Kind::EXPECT_X : Kind::EXPECT_Y;
            if (!pathArgument())
                return false;
            double value = 0;
            if (!number(cursor.word(), value)) {
                error = "expect " + what + " needs PATH and a number";
                return false;
            }
            line.numbers = {value};
            return noMore();
        }
        if (what == "absent") {
            line.kind = Kind::EXPECT_ABSENT;
            return pathArgument() && noMore();
        }
        if (what == "posted") {
            line.kind = Kind::EXPECT_POSTED;
            line.key = cursor.word();
            if (line.key != "facebook" && line.key != "twitter") {
                error = "expect posted needs facebook or twitter, then a text in double quotes";
                return false;
            }
            return cursor.quoted(line.text, error) && noMore();
        }
        error = "expect needs state, text, visible, store, log, frame, x, y, absent, count or posted";
        return false;
    }
    if (command == "screenshot") {
        line.kind = Kind::SCREENSHOT;
        line.text = cursor.word();
        if (!shotName(line.text)) {
            error = "screenshot needs a plain file name ending in .png";
            return false;
        }
        return noMore();
    }
    error = "unknown command \"" + command + "\"";
    return false;
}

bool ScenarioScript::parse(const std::string& text) {
    _lines.clear();
    _error.clear();
    _errorLine = 0;
    std::vector<ScenarioLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        ScenarioLine parsed;
        std::string error;
        if (!parseLine(line, number, parsed, error)) {
            _error = "line " + std::to_string(number) + ": " + line + "\n  " + error;
            _errorLine = number;
            return false;
        }
        lines.push_back(std::move(parsed));
    }
    _lines = std::move(lines);
    return true;
}

bool ScenarioScript::load(const std::string& path) {
    std::string text, error;
    if (!platform::BoundedFile::read(path, MAX_FILE_BYTES, text, error)) {
        _lines.clear();
        _error = "cannot read the script: " + error;
        _errorLine = 0;
        return false;
    }
    return parse(text);
}
