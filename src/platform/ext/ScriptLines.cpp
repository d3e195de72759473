/*
 * Turns script text into numbered directives and reads the values they carry. loadFile() reads a
 * file and passes its text to the caller's parser, which can use split(), the value parsers and
 * lineError(). The parsers leave their output untouched when they return false.
 */
#include "platform/ext/ScriptLines.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/io/TextLine.h"

namespace platform {

std::vector<ScriptLine> ScriptLines::split(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the skip below, so blank and comment lines keep later numbers in step
        // with the file.
        ++number;
        const std::string content = TextLine::trim(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        const auto space = content.find_first_of(" \t");
        ScriptLine entry;
        entry.number = number;
        entry.word = content.substr(0, space);
        // For "login   cancel" the space is at 5, giving "login" and "cancel". A lone word has no
        // space, and substr(npos) would throw, hence the test.
        entry.argument = space == std::string::npos ? std::string() : TextLine::trim(content.substr(space));
        lines.push_back(std::move(entry));
    }
    return lines;
}

bool ScriptLines::readFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream out;
    // An empty file sets the fail state on `out`, not on `in`; the content is then empty and the
    // result still true.
    out << in.rdbuf();
    content = out.str();
    return true;
}

bool ScriptLines::parseSwitch(const std::string& text, bool& value) {
    if (text == "yes" || text == "true" || text == "on") {
        value = true;
        return true;
    }
    if (text == "no" || text == "false" || text == "off") {
        value = false;
        return true;
    }
    return false;
}

bool ScriptLines::parseDelay(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    std::int64_t parsed = 0;
    auto [stop, failure] = std::from_chars(text.data(), end, parsed);
    // "250ms" parses as 250 but stops at the "m", so it is rejected, as is a number too large for
    // 64 bits.
    if (text.empty() || failure != std::errc() || stop != end || parsed < 0) {
        return false;
    }
    value = parsed;
    return true;
}

std::string ScriptLines::lineError(const ScriptLine& line, const std::string& why) {
    return "line " + std::to_string(line.number) + ": " + why;
}

bool ScriptLines::loadFile(const std::string& path, std::string& error,
                           const std::function<bool(const std::string&)>& parse) {
    std::string text;
    if (!readFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    // `parse` receives only the text, so it must put its reason in the same string the caller
    // passed as `error`.
    if (!parse(text)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform
