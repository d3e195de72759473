#pragma once

#include <cstddef>
#include <string>

// Reads the words and quoted texts of one scenario line, left to right. Words are separated by
// blanks; a text in double quotes may hold blanks, and a backslash before a quote or a backslash
// takes it as it is. The cursor refers to the line, which must outlive it.
class ScenarioCursor {
public:
    explicit ScenarioCursor(const std::string& text) : _text(text) {}

    bool atEnd();
    // The next word (up to a blank); "" at the end.
    std::string word();
    // A text in double quotes; false (with `error`) when the next word is not one.
    bool quoted(std::string& out, std::string& error);
    // A word, or a text in double quotes (for paths and names).
    bool wordOrQuoted(std::string& out, std::string& error);
    // All that is left, without the blanks around it.
    std::string rest();

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    void skipBlanks();

    const std::string& _text;
    std::size_t _at = 0;
};
