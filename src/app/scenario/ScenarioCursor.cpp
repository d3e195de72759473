/*
 * Splits one scenario line into arguments by moving a single position forward over the text. The
 * public methods skip blanks before they look, so they can be called in any order and each goes on
 * where the last one stopped. Nothing is given back: after a failed quoted() the position stays
 * inside the text.
 */
#include "app/scenario/ScenarioCursor.h"

#include "platform/io/TextLine.h"

bool ScenarioCursor::atEnd() {
    skipBlanks();
    return _at >= _text.size();
}

std::string ScenarioCursor::word() {
    skipBlanks();
    std::size_t start = _at;
    while (_at < _text.size() && !isBlank(_text[_at]))
        ++_at;
    return _text.substr(start, _at - start);
}

bool ScenarioCursor::quoted(std::string& out, std::string& error) {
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
            // `"a"b` is refused here; otherwise the b would be read as the next word.
            if (_at < _text.size() && !isBlank(_text[_at])) {
                error = "a quoted text must be followed by a blank";
                return false;
            }
            return true;
        }
        // A backslash takes the next character with it, so `\"` adds a quote without closing the
        // text.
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

bool ScenarioCursor::wordOrQuoted(std::string& out, std::string& error) {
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

std::string ScenarioCursor::rest() {
    skipBlanks();
    // At the end `_at` equals the size, for which substr gives "" and does not throw.
    std::string all = _text.substr(_at);
    _at = _text.size();
    return platform::TextLine::trim(all);
}

void ScenarioCursor::skipBlanks() {
    while (_at < _text.size() && isBlank(_text[_at]))
        ++_at;
}
