#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/settings/SettingCommand.h"
#include "platform/settings/SettingRow.h"
#include "platform/settings/Settings.h"

namespace platform {

// Reads the settings of a run: the defaults of Settings, then the settings file, then the
// command line, each overriding the one before.
//
// Every setting is a row (SettingRow): the platform's own (PlatformSettingRows) and those a program
// adds with an Extension, together with its subcommands; the parser, the settings file's keys and
// `--help` are all made from the rows.
//
// The settings file is JSON, one object whose keys are those listed by `--help`. It is the file
// given with `--settings FILE`, or else
// $XDG_CONFIG_HOME/tornevik/settings.json (~/.config/tornevik/settings.json) when that exists.
//
// Nothing is touched while reading: a bad setting (an unknown key, a value of the wrong form or
// longer than MAX_SETTING_BYTES, a file that cannot be read or parsed, one that is not a regular
// file or is larger than MAX_FILE_BYTES, JSON nested too deeply, an unknown option) gives one
// message naming it and exit code 2; `--help` gives the help text and `--version` the version
// line, with exit code 0.
class SettingsLoader {
public:
    enum class Status { OK, HELP, VERSION, ERROR };

    // Bounds on what is read: a settings file larger than this is refused unread, and so is a
    // setting's text longer than any address, id or path it can hold.
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    static constexpr std::size_t MAX_SETTING_BYTES = 4096;

    struct Result {
        Status status = Status::ERROR;
        Settings settings;    // valid when status is OK
        std::string message;  // the help text, the version line, or the error
        // What a program should exit with when status is not OK: 0 for help and the version, 2
        // for an error.
        int exitCode() const { return status == Status::ERROR ? 2 : 0; }
    };

    // What a program reads beyond the platform's settings: rows that store into its own values,
    // and its subcommands. The rows must stay valid while parse runs.
    struct Extension {
        std::vector<SettingRow> rows;
        std::vector<SettingCommand> commands;
    };

    static Result parse(int argc, const char* const* argv, const Extension& extension = {});
    // args[0] is the program name.
    static Result parse(const std::vector<std::string>& args, const Extension& extension = {});
    static std::string defaultSettingsPath();
};

}  // namespace platform
