/*
 * Reads a run's settings in two stages: CLI11 first parses the whole command line into BoundOption
 * buffers, and only then are values handed to the rows. The split is needed because --settings
 * names the file to read, while that file has to be applied before the options for these to win.
 * Both sources turn a value into text, check its length and pass it to the row's apply, so a row's
 * check is written once. The applying functions return an empty string or an error, and parse
 * stops at the first error.
 */
#include "platform/settings/SettingsLoader.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "platform/io/BoundedFile.h"
#include "platform/io/BoundedJson.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/settings/AppVersion.h"
#include "platform/settings/PlatformSettingRows.h"
#include "platform/settings/WindowMemory.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The Result is a fresh one, so the platform settings that rows had stored before the error are
// dropped and the caller sees defaults.
SettingsLoader::Result failure(const std::string& message) {
    SettingsLoader::Result result;
    result.status = SettingsLoader::Status::ERROR;
    result.message = message;
    return result;
}

// A setting longer than any address, id or path it can hold is a mistake, and is not echoed back.
// The subcommands' options too, so that one --help names every option; after a subcommand,
// that command's own.
SettingsLoader::Result help(const CLI::App& app) {
    SettingsLoader::Result shown;
    shown.status = SettingsLoader::Status::HELP;
    // An empty filter lists every subcommand added, not just those given, hence the parsed() test.
    // The program name is passed on so that the usage line shows it before the subcommand's name.
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (sub->parsed()) {
            shown.message = sub->help(app.get_name());
            return shown;
        }
    }
    shown.message = app.help("", CLI::AppFormatMode::All);
    return shown;
}

std::string tooLong(const std::string& value) {
    // A value of 4096 bytes passes and one of 4097 is refused. Bytes are counted, so text with
    // multi-byte characters reaches the limit sooner.
    if (value.size() <= SettingsLoader::MAX_SETTING_BYTES) {
        return "";
    }
    return "is longer than " + std::to_string(SettingsLoader::MAX_SETTING_BYTES) + " bytes";
}

// The rows by their settings file key.
using KeyedRows = std::map<std::string, const SettingRow*>;

// Applies the settings file; returns "" or the one error.
std::string applyFile(const KeyedRows& rows, const std::string& path) {
    std::string text, error;
    if (!BoundedFile::read(path, SettingsLoader::MAX_FILE_BYTES, text, error)) {
        return "the settings file " + error;
    }
    // A JSON reader may stop at a NUL and never see what follows it, so none is taken.
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        return "the settings file " + path + " holds a NUL byte (at byte " + std::to_string(nul) +
               "), which is not JSON text";
    }
    std::optional<json> parsed = BoundedJson::parse(text, error);
    if (!parsed || !parsed->is_object()) {
        return "the settings file " + path + " is not a JSON object of settings" +
               (parsed ? "" : " (it " + error + ")");
    }
    // nlohmann's default object keeps its keys sorted, so with several bad settings the one
    // reported is the first by name, not by place in the file. Keys before it have already been
    // stored.
    for (const auto& [key, value] : parsed->items()) {
        auto row = rows.find(key);
        std::string where = "setting \"" + key + "\" in " + path;
        if (row == rows.end()) {
            return "unknown " + where;
        }
        std::string textValue;
        // The JSON type must fit the row's form: "true" in quotes is refused for a SWITCH and a
        // bare 360 for a TEXT. What reaches apply is then spelled as the command line would spell
        // it.
        if (row->second->form == SettingRow::Form::SWITCH) {
            if (!value.is_boolean()) {
                return where + " must be true or false";
            }
            textValue = value.get<bool>() ? "true" : "false";
        } else if (value.is_string()) {
            textValue = value.get<std::string>();
        } else {
            return where + " must be a text";
        }
        if (!tooLong(textValue).empty()) {
            return where + " " + tooLong(textValue);
        }
        std::string problem = row->second->apply(textValue);
        if (!problem.empty()) {
            return where + " " + problem + " (it is " + value.dump() + ")";
        }
    }
    return "";
}

// The first of a row's option names, the one messages use: "--debug" of "--debug,!--no-debug".
std::string optionName(const SettingRow& row) {
    return row.option.substr(0, row.option.find(','));
}

// One option of the command line, bound to CLI11 while it parses.
struct BoundOption {
    const SettingRow* row = nullptr;
    CLI::Option* option = nullptr;
    // CLI11 writes into text for a TEXT row and into flag for a SWITCH; the other member keeps its
    // initial value and is not read.
    std::string text;
    bool flag = false;
};

// Adds the options of `rows` to `app`; `bound` keeps what CLI11 writes into (a deque, so that
// the addresses CLI11 holds stay valid while it grows).
void addOptions(CLI::App& app, const std::vector<SettingRow>& rows, std::deque<BoundOption>& bound) {
    for (const SettingRow& row : rows) {
        if (row.option.empty()) {
            continue;
        }
        BoundOption& entry = bound.emplace_back();
        // The entry points into the caller's rows, so that vector must stay unchanged until
        // applyOptions has run.
        entry.row = &row;
        if (row.form == SettingRow::Form::SWITCH) {
            entry.option = app.add_flag(row.option, entry.flag, row.help);
        } else {
            entry.option = app.add_option(row.option, entry.text, row.help);
            // default_str changes only what the help shows. The option's count stays 0 and its
            // text empty, so this default is never applied as a value.
            if (!row.defaultText.empty()) {
                entry.option->default_str(row.defaultText);
            }
        }
    }
}

// Applies what the command line gave, in the order of the rows; returns "" or the one error.
std::string applyOptions(const std::deque<BoundOption>& bound) {
    for (const BoundOption& entry : bound) {
        // Skipping is what lets the settings file show through: an option not given would
        // otherwise overwrite its value with an empty text or "false".
        if (entry.option->count() == 0) {
            continue;
        }
        const SettingRow& row = *entry.row;
        // With "--debug,!--no-debug", giving --no-debug counts as given and leaves flag false, so
        // the row gets "false" and can undo a true from the file.
        std::string value =
            row.form == SettingRow::Form::SWITCH ? (entry.flag ? "true" : "false") : entry.text;
        std::string problem = tooLong(value);
        if (problem.empty()) {
            problem = row.apply(value);
            if (!problem.empty() && row.quoteRefused) {
                problem += " (it is \"" + value + "\")";
            }
        }
        if (!problem.empty()) {
            return "option " + optionName(row) + " " + problem;
        }
    }
    return "";
}

// "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // One name gives "a", two give "a and b", three give "a, b and c"; no names give an empty
        // text.
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

// The words of `text` in lines of at most 100 characters.
std::string wrapped(const std::string& text) {
    constexpr std::size_t WIDTH = 100;
    std::string lines;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        // Each break replaces a space, so positions in lines and text stay equal. If a word ends
        // at 96 and the next spans 97 to 102, then 102 exceeds 100: the space at 96 becomes the
        // break and lineStart moves to 97. The first test keeps a line's first word in place, so a
        // word over 100 characters gets a line of its own and back() is never called on an empty
        // string.
        if (start > lineStart && end - lineStart > WIDTH) {
            lines.back() = '\n';
            lineStart = start;
        }
        lines += text.substr(start, end - start) + (end < text.size() ? " " : "");
        start = end + 1;
    }
    return lines;
}

std::string footer(const std::vector<const SettingRow*>& rows) {
    std::vector<std::string> texts, switches;
    for (const SettingRow* row : rows) {
        // Rows without a key exist on the command line only and are left out of the list of file
        // keys.
        if (!row->key.empty()) {
            (row->form == SettingRow::Form::SWITCH ? switches : texts).push_back(row->key);
        }
    }
    return wrapped("Settings file: JSON, an object with the keys " + listed(texts) +
                   " (texts, as for the options above) and " + listed(switches) +
                   " (true or false). Read from --settings FILE, or else from") +
           "\n" + SettingsLoader::defaultSettingsPath() +
           " when it exists. The command line overrides the file.\n"
           "Without a window setting the window opens at the size it had when last closed, kept in\n" +
           WindowMemory::defaultPath() +
           ".\n"
           "A bad setting is named in one message and the program ends with exit code 2.";
}

}  // namespace

std::string SettingsLoader::defaultSettingsPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    // A relative XDG_CONFIG_HOME is ignored like an empty one, and HOME is used instead. With no
    // HOME either, the path becomes ./.config/tornevik/settings.json, relative to the working
    // directory.
    if (configHome && *configHome && fs::path(configHome).is_absolute()) {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".config";
    }
    return (base / "tornevik" / "settings.json").string();
}

SettingsLoader::Result SettingsLoader::parse(int argc, const char* const* argv, const Extension& extension) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        // Building a std::string from a null pointer is undefined, so a null argument becomes an
        // empty one and keeps its position.
        args.emplace_back(argv[i] ? argv[i] : "");
    }
    return parse(args, extension);
}

SettingsLoader::Result SettingsLoader::parse(const std::vector<std::string>& args,
                                             const Extension& extension) {
    Result result;
    Settings& settings = result.settings;
    // These rows store straight into result.settings, so result has to stay in place while they
    // are in use. The pointers collected below likewise need both row lists unchanged.
    const std::vector<SettingRow> platformRows = PlatformSettingRows::rows(settings);
    std::vector<const SettingRow*> rows;
    KeyedRows keyed;
    for (const std::vector<SettingRow>* list : {&platformRows, &extension.rows}) {
        for (const SettingRow& row : *list) {
            rows.push_back(&row);
            if (!row.key.empty()) {
                // Extension rows come second, so one that repeats a platform key takes that key
                // over in the settings file.
                keyed[row.key] = &row;
            }
        }
    }

    CLI::App app("Tornevik: the training companion app.", args.empty() ? "tornevik" : args[0]);
    app.set_version_flag("--version", std::string("tornevik ") + AppVersion::TEXT,
                         "print the version and end");
    app.footer(footer(rows));
    std::deque<BoundOption> bound;
    addOptions(app, platformRows, bound);
    addOptions(app, extension.rows, bound);
    std::string settingsFile;
    app.add_option("--settings", settingsFile, "the settings file to read");
    // A deque as well: CLI11 holds the addresses of what the commands' options write into.
    std::deque<std::pair<CLI::App*, std::deque<BoundOption>>> commands;
    // One entry is added per command, in order, so commands[i] and extension.commands[i] are the
    // same command; the loop that applies them relies on it.
    for (const SettingCommand& command : extension.commands) {
        CLI::App* sub = app.add_subcommand(command.name, command.help);
        // The options of a run (--store, --settings) may also follow the subcommand.
        sub->fallthrough();
        addOptions(*sub, command.rows, commands.emplace_back(sub, std::deque<BoundOption>()).second);
    }
    app.require_subcommand(0, 1);

    // These pointers borrow the strings of args, which outlive the parse. CLI11 takes the first as
    // the program name, so an empty list gets one.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    if (argv.empty()) {
        argv.push_back("tornevik");
    }
    // The version and help exceptions derive from ParseError, so their handlers must come before
    // it, or asking for help would end as an error.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForVersion& version) {
        Result shown;
        shown.status = Status::VERSION;
        shown.message = version.what();
        return shown;
    } catch (const CLI::CallForHelp&) {
        return help(app);
    } catch (const CLI::CallForAllHelp&) {
        return help(app);
    } catch (const CLI::ParseError& error) {
        return failure(std::string(error.what()) + " (see --help)");
    }

    std::error_code ec;
    // A file named with --settings must be readable, so it is tried even when absent and then
    // reported. The default file is optional: if it is missing, or its existence cannot be
    // checked, it is skipped without a message.
    bool explicitFile = app.count("--settings") > 0;
    std::string filePath = explicitFile ? settingsFile : defaultSettingsPath();
    if (explicitFile || fs::exists(filePath, ec)) {
        std::string problem = applyFile(keyed, filePath);
        if (!problem.empty()) {
            return failure(problem);
        }
        settings.settingsFile = filePath;
    }
    std::string problem = applyOptions(bound);
    if (!problem.empty()) {
        return failure(problem);
    }
    // CLI11 throws for an option name that was never added, so the rows must keep offering --store
    // and --sensor under these names.
    settings.storeOnCommandLine = app.count("--store") > 0;
    settings.sensorOnCommandLine = app.count("--sensor") > 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        auto& [sub, options] = commands[i];
        if (!sub->parsed()) {
            continue;
        }
        problem = applyOptions(options);
        // finish is optional and runs only once the file, the run's options and the command's own
        // options are all stored, so it can check them together.
        if (problem.empty() && extension.commands[i].finish) {
            problem = extension.commands[i].finish(
                [sub](const std::string& option) { return sub->count(option) > 0; });
        }
        if (!problem.empty()) {
            return failure(problem);
        }
    }
    result.status = Status::OK;
    return result;
}

}  // namespace platform
