#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/settings/SettingRow.h"

namespace platform {

// A subcommand of the program ("tornevik export ..."): its name and help, the options it takes
// (rows of the command line only) and what is checked once it was given. The options of a run may
// also follow it.
struct SettingCommand {
    // Whether the command line gave the named option of this command.
    using Given = std::function<bool(const std::string& option)>;

    std::string name;
    std::string help;
    std::vector<SettingRow> rows;
    // Runs after the rows were applied, when the command was given; returns "" or the error.
    std::function<std::string(const Given& given)> finish;
};

}  // namespace platform
