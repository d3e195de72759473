#include "app/scenario/ScenarioScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/io/BoundedFile.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/TextLine.h"

namespace {

using Kind = ScenarioLine::Kind;

// Frames and object counts are small; a larger number is a typing error, not a test.
constexpr double MAX_COUNT = 1e6;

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
        return platform::TextLine::trim(all);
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

// Parses the arguments of one kind of line into `line`; false with `error` set when they are
// not understood. `command` is the line's first word, as error messages name it.
using ParseArguments = bool (*)(Cursor& cursor, const std::string& command, ScenarioLine& line,
                                std::string& error);

// One kind of scenario line: its name (one or two words), when it may come, and how its
// arguments are read. A line whose arguments choose between two kinds has a row for each, the
// first of which is the one its name finds. The runner does what each kind says.
struct LineRow {
    const char* name;
    Kind kind;
    enum class Moment { BEFORE_BOOT, NO_APP, WITH_APP } moment;
    ParseArguments parse;
};

bool noMore(Cursor& cursor, const std::string& command, std::string& error) {
    if (!cursor.atEnd()) {
        error = "unexpected text after \"" + command + "\": " + cursor.rest();
        return false;
    }
    return true;
}

bool pathArgument(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!cursor.wordOrQuoted(line.path, error)) {
        error = command + " needs a PATH";
        return false;
    }
    return true;
}

bool nothing(Cursor& cursor, const std::string& command, ScenarioLine&, std::string& error) {
    return noMore(cursor, command, error);
}

bool pathOnly(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return pathArgument(cursor, command, line, error) && noMore(cursor, command, error);
}

// PATH and, optionally, an offset DX DY from the object's centre, for a point that no object of its
// own marks.
bool pathAndOffset(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    if (cursor.atEnd())
        return true;
    double dx = 0, dy = 0;
    if (!number(cursor.word(), dx) || !number(cursor.word(), dy)) {
        error = command + " takes PATH, or PATH DX DY (an offset from its centre)";
        return false;
    }
    line.numbers = {dx, dy};
    return noMore(cursor, command, error);
}

bool quotedOnly(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return cursor.quoted(line.text, error) && noMore(cursor, command, error);
}

bool today(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    std::string word = cursor.word();
    if (!date(word, line)) {
        error = "today needs a date YYYY-MM-DD that exists, not \"" + word + "\"";
        return false;
    }
    return noMore(cursor, command, error);
}

// KEY and a JSON value for the rest of the line; `usage` names the line in the error.
bool keyAndJson(Cursor& cursor, ScenarioLine& line, std::string& error, const std::string& usage) {
    line.key = cursor.word();
    std::string why;
    if (line.key.empty() || !json(cursor.rest(), line.json, &why)) {
        error = usage + " needs a KEY and a JSON value" + because(why);
        return false;
    }
    return true;
}

bool store(Cursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
    return keyAndJson(cursor, line, error, "store");
}

bool expectStore(Cursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
    return keyAndJson(cursor, line, error, "expect store");
}

bool wait(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    double ms = 0;
    if (!duration(cursor.word(), ms)) {
        error = "wait needs a whole number of milliseconds from 0 to " +
                std::to_string(ScenarioScript::MAX_DURATION_MS);
        return false;
    }
    line.numbers = {ms};
    return noMore(cursor, command, error);
}

bool drag(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        if (i < 2 ? !number(cursor.word(), value) : !duration(cursor.word(), value)) {
            error = "drag needs PATH DX DY MS (MS a whole number from 0 to " +
                    std::to_string(ScenarioScript::MAX_DURATION_MS) + ")";
            return false;
        }
        line.numbers.push_back(value);
    }
    return noMore(cursor, command, error);
}

bool wheel(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    double steps = 0;
    if (!number(cursor.word(), steps) || steps != std::trunc(steps) || steps == 0 || std::abs(steps) > 100) {
        error =
            "wheel needs PATH STEPS (a whole number from -100 to 100, not 0; positive away from the user)";
        return false;
    }
    line.numbers = {steps};
    return noMore(cursor, command, error);
}

bool key(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    line.key = cursor.word();
    if (line.key.empty()) {
        error = "key needs a key name";
        return false;
    }
    return noMore(cursor, command, error);
}

bool accel(Cursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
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

bool accelFile(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!cursor.wordOrQuoted(line.text, error)) {
        error = "accel-file needs a file";
        return false;
    }
    return noMore(cursor, command, error);
}

bool socialLogin(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    line.key = cursor.word();
    if (line.key != "ok" && line.key != "cancel" && line.key != "fail") {
        error = "social login needs ok, cancel or fail";
        return false;
    }
    return noMore(cursor, command, error);
}

bool socialProfile(Cursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
    std::string rest = cursor.rest();
    if (rest == "fail") {
        line.kind = Kind::SOCIAL_PROFILE_FAIL;
        return true;
    }
    std::string why;
    if (!json(rest, line.json, &why)) {
        error = "social profile needs a JSON value or fail" + because(why);
        return false;
    }
    return true;
}

bool expectState(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    line.text = cursor.word();
    if (line.text.empty()) {
        error = "expect state needs a state class name";
        return false;
    }
    return noMore(cursor, command, error);
}

bool expectText(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return pathArgument(cursor, command, line, error) && cursor.quoted(line.text, error) &&
           noMore(cursor, command, error);
}

bool expectVisible(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    std::string value = cursor.word();
    if (value != "true" && value != "false") {
        error = "expect visible needs PATH true or PATH false";
        return false;
    }
    line.flag = value == "true";
    return noMore(cursor, command, error);
}

// PATH and a whole number from `least` to MAX_COUNT; `what` names the line in the error.
bool pathAndCount(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error,
                  const char* what, double least) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    double value = 0;
    if (!number(cursor.word(), value) || value < least || value != std::floor(value) || value > MAX_COUNT) {
        error = std::string("expect ") + what + " needs PATH and a whole number, " +
                std::to_string(int(least)) + " or more";
        return false;
    }
    line.numbers = {value};
    return noMore(cursor, command, error);
}

bool expectFrame(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return pathAndCount(cursor, command, line, error, "frame", 1);
}

bool expectCount(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return pathAndCount(cursor, command, line, error, "count", 0);
}

bool expectPosition(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    double value = 0;
    if (!number(cursor.word(), value)) {
        error =
            std::string("expect ") + (line.kind == Kind::EXPECT_X ? "x" : "y") + " needs PATH and a number";
        return false;
    }
    line.numbers = {value};
    return noMore(cursor, command, error);
}

bool expectPosted(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    line.key = cursor.word();
    if (line.key != "facebook" && line.key != "twitter") {
        error = "expect posted needs facebook or twitter, then a text in double quotes";
        return false;
    }
    return cursor.quoted(line.text, error) && noMore(cursor, command, error);
}

bool screenshot(Cursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    line.text = cursor.word();
    if (!shotName(line.text)) {
        error = "screenshot needs a plain file name ending in .png";
        return false;
    }
    return noMore(cursor, command, error);
}

using Moment = LineRow::Moment;

const LineRow LINE_ROWS[] = {
    {"today", Kind::TODAY, Moment::NO_APP, today},
    {"social unavailable", Kind::SOCIAL_UNAVAILABLE, Moment::BEFORE_BOOT, nothing},
    {"store", Kind::STORE, Moment::BEFORE_BOOT, store},
    {"boot", Kind::BOOT, Moment::NO_APP, nothing},
    {"wait", Kind::WAIT, Moment::WITH_APP, wait},
    {"settle", Kind::SETTLE, Moment::WITH_APP, nothing},
    {"tap", Kind::TAP, Moment::WITH_APP, pathAndOffset},
    {"press", Kind::PRESS, Moment::WITH_APP, pathAndOffset},
    {"release", Kind::RELEASE, Moment::WITH_APP, pathAndOffset},
    {"drag", Kind::DRAG, Moment::WITH_APP, drag},
    {"wheel", Kind::WHEEL, Moment::WITH_APP, wheel},
    {"type", Kind::TYPE, Moment::WITH_APP, quotedOnly},
    {"key", Kind::KEY, Moment::WITH_APP, key},
    {"accel", Kind::ACCEL, Moment::WITH_APP, accel},
    {"accel-file", Kind::ACCEL_FILE, Moment::WITH_APP, accelFile},
    {"social login", Kind::SOCIAL_LOGIN, Moment::NO_APP, socialLogin},
    {"social profile", Kind::SOCIAL_PROFILE, Moment::NO_APP, socialProfile},
    {"social profile", Kind::SOCIAL_PROFILE_FAIL, Moment::NO_APP, socialProfile},
    {"expect state", Kind::EXPECT_STATE, Moment::WITH_APP, expectState},
    {"expect text", Kind::EXPECT_TEXT, Moment::WITH_APP, expectText},
    {"expect visible", Kind::EXPECT_VISIBLE, Moment::WITH_APP, expectVisible},
    {"expect store", Kind::EXPECT_STORE, Moment::WITH_APP, expectStore},
    {"expect log", Kind::EXPECT_LOG, Moment::WITH_APP, quotedOnly},
    {"expect frame", Kind::EXPECT_FRAME, Moment::WITH_APP, expectFrame},
    {"expect x", Kind::EXPECT_X, Moment::WITH_APP, expectPosition},
    {"expect y", Kind::EXPECT_Y, Moment::WITH_APP, expectPosition},
    {"expect absent", Kind::EXPECT_ABSENT, Moment::WITH_APP, pathOnly},
    {"expect count", Kind::EXPECT_COUNT, Moment::WITH_APP, expectCount},
    {"expect posted", Kind::EXPECT_POSTED, Moment::WITH_APP, expectPosted},
    {"screenshot", Kind::SCREENSHOT, Moment::WITH_APP, screenshot},
};

const LineRow& rowOf(Kind kind) {
    for (const LineRow& row : LINE_ROWS)
        if (row.kind == kind)
            return row;
    return LINE_ROWS[0];
}

const LineRow* rowNamed(const std::string& name) {
    for (const LineRow& row : LINE_ROWS)
        if (name == row.name)
            return &row;
    return nullptr;
}

// What may follow `first` in two-word names, as "state, text or posted"; "" when nothing does.
std::string secondWords(const std::string& first) {
    std::vector<std::string> words;
    const std::string prefix = first + " ";
    for (const LineRow& row : LINE_ROWS) {
        std::string name = row.name;
        if (name.rfind(prefix, 0) == 0 && (words.empty() || words.back() != name.substr(prefix.size())))
            words.push_back(name.substr(prefix.size()));
    }
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

}  // namespace

bool ScenarioLine::needsApp() const {
    return rowOf(kind).moment == LineRow::Moment::WITH_APP;
}

bool ScenarioLine::beforeBootOnly() const {
    return rowOf(kind).moment == LineRow::Moment::BEFORE_BOOT;
}

const char* ScenarioLine::name() const {
    return rowOf(kind).name;
}

std::vector<std::string> ScenarioScript::lineNames() {
    std::vector<std::string> names;
    for (const LineRow& row : LINE_ROWS)
        if (names.empty() || names.back() != row.name)
            names.push_back(row.name);
    return names;
}

bool ScenarioScript::parseLine(const std::string& text, int lineNumber, ScenarioLine& line,
                               std::string& error) {
    line = ScenarioLine();
    line.number = lineNumber;
    line.source = platform::TextLine::trim(text);
    Cursor cursor(line.source);
    std::string command = cursor.word();
    const LineRow* row = rowNamed(command);
    std::string followers = row ? "" : secondWords(command);
    if (!followers.empty()) {
        std::string what = cursor.word();
        row = rowNamed(command + " " + what);
        if (!row) {
            error = command + " needs " + followers;
            return false;
        }
    }
    if (!row) {
        error = "unknown command \"" + command + "\"";
        return false;
    }
    line.kind = row->kind;
    return row->parse(cursor, command, line, error);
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
        std::string line = platform::TextLine::trim(raw);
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
