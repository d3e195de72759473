/*
 * Turns script text into parsed lines by looking up the first word or two of each in the
 * ScenarioCommand rows and handing the rest to the matched row's reader. load() passes a file's
 * text to parse(), which calls parseLine() for each line that is neither blank nor a comment. The
 * queries on a line read the row that parseLine() stored, so they must not be called while command
 * is null.
 */
#include "app/scenario/ScenarioScript.h"

#include <sstream>

#include "app/scenario/ScenarioCommand.h"
#include "app/scenario/ScenarioCursor.h"
#include "platform/io/BoundedFile.h"
#include "platform/io/TextLine.h"

namespace {

// What may follow `first` in two-word names, as "state, text or posted"; "" when nothing does.
std::string secondWords(const std::string& first) {
    std::vector<std::string> words;
    // The trailing blank keeps "expect" from matching a longer first word such as "expected".
    const std::string prefix = first + " ";
    for (const ScenarioCommand& row : ScenarioCommand::all()) {
        std::string name = row.name;
        if (name.rfind(prefix, 0) == 0)
            words.push_back(name.substr(prefix.size()));
    }
    std::string text;
    // Two words give "a or b", three give "a, b or c"; a single word gets no joiner because i == 0
    // is tested first.
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

}  // namespace

bool ScenarioLine::needsApp() const {
    return command->moment == ScenarioCommand::Moment::WITH_APP;
}

bool ScenarioLine::beforeBootOnly() const {
    return command->moment == ScenarioCommand::Moment::BEFORE_BOOT;
}

const char* ScenarioLine::name() const {
    return command->name;
}

std::vector<std::string> ScenarioScript::lineNames() {
    std::vector<std::string> names;
    for (const ScenarioCommand& row : ScenarioCommand::all())
        names.push_back(row.name);
    return names;
}

bool ScenarioScript::parseLine(const std::string& text, int lineNumber, ScenarioLine& line,
                               std::string& error) {
    line = ScenarioLine();
    line.number = lineNumber;
    line.source = platform::TextLine::trim(text);
    ScenarioCursor cursor(line.source);
    std::string command = cursor.word();
    // A two-word name wins over the one-word name it starts with ("wait real" over "wait").
    ScenarioCursor probe = cursor;
    // Read from a copy, so that a second word that is really an argument is still there for the
    // row's reader.
    const std::string second = probe.word();
    const ScenarioCommand* row = second.empty() ? nullptr : ScenarioCommand::named(command + " " + second);
    if (row)
        cursor.word();
    else
        row = ScenarioCommand::named(command);
    std::string followers = row ? "" : secondWords(command);
    if (!followers.empty()) {
        std::string what = cursor.word();
        row = ScenarioCommand::named(command + " " + what);
        if (!row) {
            error = command + " needs " + followers;
            return false;
        }
    }
    if (!row) {
        error = "unknown command \"" + command + "\"";
        return false;
    }
    line.command = row;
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
    // Reached only when every line parsed; an error on the third line drops the two before it.
    _lines = std::move(lines);
    return true;
}

bool ScenarioScript::load(const std::string& path) {
    std::string text, error;
    if (!platform::BoundedFile::read(path, MAX_FILE_BYTES, text, error)) {
        // parse() is not reached here, so an earlier script's lines must be cleared separately.
        _lines.clear();
        _error = "cannot read the script: " + error;
        _errorLine = 0;
        return false;
    }
    return parse(text);
}
