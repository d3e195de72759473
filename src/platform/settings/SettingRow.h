#pragma once

#include <functional>
#include <string>

namespace platform {

// One setting of a run, everything about it in one place: where it is given (a key of the settings
// file, an option of the command line, or both), what `--help` says of it and shows as its value
// when it is not given, and how its text is checked and stored. SettingsLoader reads the file, the
// command line and the help text from a list of these, so adding a setting is adding a row.
struct SettingRow {
    enum class Form {
        TEXT,    // a text in the file; an option that takes a value
        SWITCH,  // true or false in the file; a flag on the command line ("--x" or, where named, "--no-x")
    };

    std::string key;          // the settings file's key; "" for a setting of the command line only
    std::string option;       // CLI11 names, like "--server" or "--debug,!--no-debug"; "" for the file only
    std::string help;         // what the setting is, for --help
    std::string defaultText;  // what --help shows when nothing gives it; "" for nothing
    Form form = Form::TEXT;
    // A refusal names the value it refused, unless the refusal already says it.
    bool quoteRefused = true;
    // Checks the value and stores it where the row was made to store it; returns "" or what is
    // wrong with the value. A SWITCH is given "true" or "false".
    std::function<std::string(const std::string&)> apply;
};

}  // namespace platform
