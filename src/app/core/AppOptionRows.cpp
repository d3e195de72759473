/*
 * Turns the app's own settings into rows and subcommands whose callbacks write straight into one
 * AppOptions. Each callback answers with an empty string for success or with the text of what is
 * wrong. The row callbacks store single values; the closing callback of export or import then
 * judges those values together and sets the command only when they are complete, so it relies on
 * the rows having been applied first.
 */
#include "app/core/AppOptionRows.h"

#include <filesystem>

using platform::SettingCommand;
using platform::SettingRow;

namespace {

using Form = SettingRow::Form;

// The match is exact, so "Rule" is refused, and a refused value leaves options.counting as it was.
std::string applyCounting(AppOptions& options, const std::string& value) {
    if (value == "auto") {
        options.counting = AppOptions::Counting::AUTO;
    } else if (value == "rule") {
        options.counting = AppOptions::Counting::RULE;
    } else if (value == "smoothed") {
        options.counting = AppOptions::Counting::SMOOTHED;
    } else if (value == "auto") {
        options.counting = AppOptions::Counting::AUTO;
    } else {
        return "must be auto, rule or smoothed";
    }
    return "";
}

std::string applyScript(AppOptions& options, const std::string& value) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // path and a folder both end in the message below.
    if (!std::filesystem::is_regular_file(value, ec)) {
        return "names " + value + ", which is not a readable file";
    }
    options.scriptFile = value;
    return "";
}

// Stores a text as it is; the subcommand's finish checks what was given.
SettingRow textOption(const char* option, const char* help, std::string& target) {
    // The lambda's reference binds to the AppOptions member behind `target`, not to the parameter,
    // so it stays valid after this function returns.
    return {"", option, help, "", Form::TEXT, true, [&target](const std::string& v) {
                target = v;
                return std::string();
            }};
}

SettingCommand exportCommand(AppOptions& options) {
    return {"export",
            "write the stored user data out and end",
            {textOption("--csv", "write CSV files into this folder", options.exportCsvDir),
             textOption("--json", "write one JSON file (- for the standard output)", options.exportJsonFile)},
            [&options](const SettingCommand::Given& given) -> std::string {
                if (!given("--csv") && !given("--json")) {
                    return "export needs --csv DIR or --json FILE (or both)";
                }
                // An option can be given and still be empty, which the first check lets through.
                // Each given option must hold a value: a good --csv folder with an empty --json is
                // refused as a whole.
                if ((given("--csv") && options.exportCsvDir.empty()) ||
                    (given("--json") && options.exportJsonFile.empty())) {
                    return "export's --csv and --json must name a folder and a file";
                }
                // Set last, so a refused export leaves the command unchanged even though its texts
                // are already stored.
                options.command = AppOptions::Command::EXPORT;
                return "";
            }};
}

SettingCommand importCommand(AppOptions& options) {
    return {"import",
            "put the data of a JSON export back into the store and end",
            {textOption("--json", "the file written by export --json (- for the standard input)",
                        options.importJsonFile),
             {"", "--replace", "replace the data of a store that holds some", "", Form::SWITCH, true,
              [&options](const std::string& v) {
                  // The switch arrives as text, and anything but exactly "true" means no
                  // replacement.
                  options.importReplace = v == "true";
                  return std::string();
              }}},
            [&options](const SettingCommand::Given& given) -> std::string {
                // One test covers both a missing and an empty file name; --replace alone is not
                // enough.
                if (!given("--json") || options.importJsonFile.empty()) {
                    return "import needs --json FILE, a file written by export --json";
                }
                options.command = AppOptions::Command::IMPORT;
                return "";
            }};
}

}  // namespace

platform::SettingsLoader::Extension AppOptionRows::extension(AppOptions& options) {
    platform::SettingsLoader::Extension extension;
    // The default "auto" has to be a word applyCounting() accepts, and it agrees with the initial
    // value of AppOptions::counting; change them together.
    extension.rows = {
        {"counting", "--counting",
         "how tilts are counted: rule (two thresholds), smoothed (the same behind a filter, once the phone "
         "has settled) or auto (smoothed for a hardware sensor, else rule)",
         "auto", Form::TEXT, true, [&options](const std::string& v) { return applyCounting(options, v); }},
        {"", "--script", "run this scenario script", "", Form::TEXT, false,
         [&options](const std::string& v) { return applyScript(options, v); }},
    };
    extension.commands = {exportCommand(options), importCommand(options)};
    return extension;
}
