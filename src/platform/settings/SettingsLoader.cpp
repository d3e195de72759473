#include "platform/settings/SettingsLoader.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "platform/io/BoundedFile.h"
#include "platform/io/BoundedJson.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "platform/settings/AppVersion.h"
#include "platform/settings/WindowMemory.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Checks and stores one setting given as text; returns "" or what is wrong with the value.
using Apply = std::function<std::string(Settings&, const std::string&)>;

// Forms are checked by hand: they are few and fixed, and std::regex is slow to build and warns.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAlnum(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 1 to maxDigits decimal digits, nothing else.
bool isNumber(std::string_view text, std::size_t maxDigits) {
    return !text.empty() && text.size() <= maxDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c); });
}

// Labels of letters, digits and inner hyphens joined by dots, or an IPv6 address in brackets.
bool isHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        std::string_view inner = host.substr(1, host.size() - 2);
        return !inner.empty() && std::all_of(inner.begin(), inner.end(),
                                             [](char c) { return isHex(c) || c == ':' || c == '.'; });
    }
    if (host.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t dot = host.find('.', start);
        std::string_view label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || !isAlnum(label.front()) || !isAlnum(label.back()) ||
            !std::all_of(label.begin(), label.end(), [](char c) { return isAlnum(c) || c == '-'; })) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

bool isUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHex(text[i])) {
            return false;
        }
    }
    return true;
}

// Scheme and host with an optional port; a single trailing "/" is dropped so that paths can be
// appended as they are.
std::string applyAddress(std::string& target, const std::string& value) {
    std::string address = value;
    if (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    std::string_view rest(address);
    const char* const BAD_FORM =
        "must be an http or https address of a host, like http://host or https://host:8443";
    if (rest.rfind("http://", 0) == 0) {
        rest.remove_prefix(7);
    } else if (rest.rfind("https://", 0) == 0) {
        rest.remove_prefix(8);
    } else {
        return BAD_FORM;
    }
    // The port's colon is the last one after any closing bracket of an IPv6 host.
    std::size_t bracket = rest.rfind(']');
    std::size_t colon = rest.find(':', bracket == std::string_view::npos ? 0 : bracket);
    std::string_view host = rest.substr(0, colon);
    if (!isHost(host)) {
        return BAD_FORM;
    }
    if (colon != std::string_view::npos) {
        std::string_view port = rest.substr(colon + 1);
        if (!isNumber(port, 5)) {
            return BAD_FORM;
        }
        int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) {
            return "has a port outside 1-65535";
        }
    }
    target = address;
    return "";
}

std::string applyDigitsOrPlaceholder(std::string& target, const std::string& value, int digits,
                                     const char* placeholder) {
    if (value != placeholder && !(value.size() == std::size_t(digits) && isNumber(value, digits))) {
        return "must be " + std::to_string(digits) + " decimal digits";
    }
    target = value;
    return "";
}

std::string applyExtension(Settings::Extension& target, const std::string& value) {
    if (value == "none") {
        target = Settings::Extension::NONE;
    } else if (value == "scripted") {
        target = Settings::Extension::SCRIPTED;
    } else {
        return "must be none or scripted";
    }
    return "";
}

std::string applySensor(Settings& settings, const std::string& value) {
    static const std::map<std::string, Settings::SensorSource> NAMED = {
        {"sdl", Settings::SensorSource::SDL},
        {"keyboard", Settings::SensorSource::KEYBOARD},
        {"inject", Settings::SensorSource::INJECT},
    };
    auto named = NAMED.find(value);
    if (named != NAMED.end()) {
        settings.sensor = named->second;
        settings.sensorFile.clear();
        return "";
    }
    if (value.rfind("file:", 0) == 0 && value.size() > 5) {
        settings.sensor = Settings::SensorSource::FILE;
        settings.sensorFile = value.substr(5);
        return "";
    }
    return "must be sdl, keyboard, inject or file:PATH";
}

std::string applyCounting(Settings& settings, const std::string& value) {
    if (value == "rule") {
        settings.counting = Settings::Counting::RULE;
    } else if (value == "smoothed") {
        settings.counting = Settings::Counting::SMOOTHED;
    } else {
        return "must be rule or smoothed";
    }
    return "";
}

std::string applyWindow(Settings& settings, const std::string& value) {
    std::size_t cross = value.find('x');
    std::string_view text(value);
    if (cross == std::string::npos || !isNumber(text.substr(0, cross), 5) ||
        !isNumber(text.substr(cross + 1), 5)) {
        return "must be WIDTHxHEIGHT in pixels, like 360x640";
    }
    int width = std::stoi(value.substr(0, cross));
    int height = std::stoi(value.substr(cross + 1));
    if (width < 1 || height < 1 || width > Settings::MAX_WINDOW_SIDE || height > Settings::MAX_WINDOW_SIDE) {
        return "must have a width and height from 1 to " + std::to_string(Settings::MAX_WINDOW_SIDE);
    }
    settings.windowWidth = width;
    settings.windowHeight = height;
    settings.windowChosen = true;
    return "";
}

// One of a few names, each standing for a value.
template <class T>
std::string applyChoice(T& target, const std::string& value, const std::map<std::string, T>& named,
                        const char* problem) {
    auto found = named.find(value);
    if (found == named.end()) {
        return problem;
    }
    target = found->second;
    return "";
}

std::string applyBoolean(bool& target, const std::string& value) {
    if (value == "true" || value == "on") {
        target = true;
    } else if (value == "false" || value == "off") {
        target = false;
    } else {
        return "must be true or false";
    }
    return "";
}

// The settings that the file and the command line share, by file key.
const std::map<std::string, Apply>& appliers() {
    static const std::map<std::string, Apply> APPLIERS = {
        {"server", [](Settings& s, const std::string& v) { return applyAddress(s.server, v); }},
        {"graph", [](Settings& s, const std::string& v) { return applyAddress(s.graph, v); }},
        {"facebookAppId",
         [](Settings& s, const std::string& v) {
             return applyDigitsOrPlaceholder(s.facebookAppId, v, 15, Settings::FACEBOOK_APP_ID_PLACEHOLDER);
         }},
        {"pushAppId",
         [](Settings& s, const std::string& v) -> std::string {
             if (v != Settings::PUSH_APP_ID_PLACEHOLDER && !isUuid(v)) {
                 return "must be a UUID of 36 characters: hexadecimal digits in groups of 8-4-4-4-12";
             }
             s.pushAppId = v;
             return "";
         }},
        {"pushSenderNumber",
         [](Settings& s, const std::string& v) {
             return applyDigitsOrPlaceholder(s.pushSenderNumber, v, 13, Settings::PUSH_SENDER_PLACEHOLDER);
         }},
        {"store",
         [](Settings& s, const std::string& v) -> std::string {
             if (v.empty()) {
                 return "must be a file path";
             }
             s.storePath = v;
             return "";
         }},
        {"social", [](Settings& s, const std::string& v) { return applyExtension(s.social, v); }},
        {"push", [](Settings& s, const std::string& v) { return applyExtension(s.push, v); }},
        {"sensor", applySensor},
        {"counting", applyCounting},
        {"window", applyWindow},
        {"renderer",
         [](Settings& s, const std::string& v) {
             return applyChoice(s.renderer, v,
                                {{"auto", Settings::Renderer::AUTO},
                                 {"software", Settings::Renderer::SOFTWARE},
                                 {"accelerated", Settings::Renderer::ACCELERATED}},
                                "must be auto, software or accelerated");
         }},
        {"scaling",
         [](Settings& s, const std::string& v) {
             return applyChoice(
                 s.scaling, v,
                 {{"stretch", Settings::Scaling::STRETCH}, {"letterbox", Settings::Scaling::LETTERBOX}},
                 "must be stretch or letterbox");
         }},
        {"debug", [](Settings& s, const std::string& v) { return applyBoolean(s.debug, v); }},
    };
    return APPLIERS;
}

SettingsLoader::Result failure(const std::string& message) {
    SettingsLoader::Result result;
    result.status = SettingsLoader::Status::ERROR;
    result.message = message;
    return result;
}

// A setting longer than any address, id or path it can hold is a mistake, and is not echoed back.
std::string tooLong(const std::string& value) {
    if (value.size() <= SettingsLoader::MAX_SETTING_BYTES) {
        return "";
    }
    return "is longer than " + std::to_string(SettingsLoader::MAX_SETTING_BYTES) + " bytes";
}

// Applies the settings file; returns "" or the one error.
std::string applyFile(Settings& settings, const std::string& path) {
    std::string text, error;
    if (!BoundedFile::read(path, SettingsLoader::MAX_FILE_BYTES, text, error)) {
        return "the settings file " + error;
    }
    std::optional<json> parsed = BoundedJson::parse(text, error);
    if (!parsed || !parsed->is_object()) {
        return "the settings file " + path + " is not a JSON object of settings" +
               (parsed ? "" : " (it " + error + ")");
    }
    const json& document = *parsed;
    for (const auto& [key, value] : document.items()) {
        auto applier = appliers().find(key);
        std::string where = "setting \"" + key + "\" in " + path;
        if (applier == appliers().end()) {
            return "unknown " + where;
        }
        std::string textValue;
        if (key == "debug") {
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
        std::string problem = applier->second(settings, textValue);
        if (!problem.empty()) {
            return where + " " + problem + " (it is " + value.dump() + ")";
        }
    }
    return "";
}

}  // namespace

std::string SettingsLoader::defaultSettingsPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (configHome && *configHome && fs::path(configHome).is_absolute()) {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".config";
    }
    return (base / "tornevik" / "settings.json").string();
}

SettingsLoader::Result SettingsLoader::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        args.emplace_back(argv[i] ? argv[i] : "");
    }
    return parse(args);
}

SettingsLoader::Result SettingsLoader::parse(const std::vector<std::string>& args) {
    // Command-line values by file key, applied after the file.
    struct Override {
        const char* key;
        const char* option;
        const char* description;
        std::string value;
    };
    std::vector<Override> overrides = {
        {"server", "--server", "the maker's web server: http[s]://host[:port]", {}},
        {"graph", "--graph", "the social network's graph endpoint: http[s]://host[:port]", {}},
        {"facebookAppId", "--facebook-app-id", "the Facebook application id (15 digits)", {}},
        {"pushAppId", "--push-app-id", "the push service's application id (a 36-character UUID)", {}},
        {"pushSenderNumber", "--push-sender", "the push service's sender number (13 digits)", {}},
        {"store", "--store", "the store file", {}},
        {"social", "--social", "the social-network extension: none or scripted", {}},
        {"push", "--push", "the push extension: none or scripted", {}},
        {"sensor", "--sensor", "the accelerometer: sdl, keyboard, inject or file:PATH", {}},
        {"counting",
         "--counting",
         "how tilts are counted: rule (two thresholds) or smoothed (the same behind a low-pass filter)",
         {}},
        {"window", "--window", "the window size WIDTHxHEIGHT (else the size it had when last closed)", {}},
        {"renderer",
         "--renderer",
         "how the window is drawn: auto (software where OpenGL has no GPU), software or accelerated",
         {}},
        {"scaling",
         "--scaling",
         "how the design area fills the window: letterbox (proportions kept, bars around) or stretch",
         {}},
    };

    CLI::App app("Tornevik: the training companion app.", args.empty() ? "tornevik" : args[0]);
    app.set_version_flag("--version", std::string("tornevik ") + AppVersion::TEXT,
                         "print the version and end");
    app.footer(
        "Settings file: JSON, an object with the keys server, graph, facebookAppId, pushAppId,\n"
        "pushSenderNumber, store, social, push, sensor, counting, window, renderer, scaling (texts, as\n"
        "for the options above) and debug (true or false). Read from --settings FILE, or else from\n" +
        defaultSettingsPath() +
        " when it exists. The command line overrides the file.\n"
        "Without a window setting the window opens at the size it had when last closed, kept in\n" +
        WindowMemory::defaultPath() +
        ".\n"
        "A bad setting is named in one message and the program ends with exit code 2.");
    // Help shows what each setting is when neither the file nor the command line gives it.
    const Settings defaults;
    const std::map<std::string, std::string> defaultTexts = {
        {"server", defaults.server},
        {"graph", defaults.graph},
        {"facebookAppId", defaults.facebookAppId},
        {"pushAppId", defaults.pushAppId},
        {"pushSenderNumber", defaults.pushSenderNumber},
        {"store", "$XDG_DATA_HOME/tornevik/tornevik.db, else ~/.local/share/tornevik/tornevik.db"},
        {"social", "none"},
        {"push", "none"},
        {"sensor", "keyboard"},
        {"counting", "rule"},
        {"window", "at first 80 % of the screen's height"},
        {"renderer", "auto"},
        {"scaling", "letterbox"},
    };
    for (Override& entry : overrides) {
        app.add_option(entry.option, entry.value, entry.description)->default_str(defaultTexts.at(entry.key));
    }
    std::string settingsFile;
    app.add_option("--settings", settingsFile, "the settings file to read");
    bool debugFlag = false;
    CLI::Option* debugOption = app.add_flag("--debug,!--no-debug", debugFlag, "debugging on (or off)");
    bool headless = false;
    app.add_flag("--headless", headless, "run without a window, on virtual time");
    std::string shotsDir;
    app.add_option("--shots", shotsDir, "write screenshots into this folder");
    std::string scriptFile;
    app.add_option("--script", scriptFile, "run this scenario script");
    CLI::App* exportCommand = app.add_subcommand("export", "write the stored user data out and end");
    // The options of a run (--store, --settings) may also follow the subcommand.
    exportCommand->fallthrough();
    std::string csvDir;
    std::string jsonFile;
    CLI::Option* csvOption = exportCommand->add_option("--csv", csvDir, "write CSV files into this folder");
    CLI::Option* jsonOption =
        exportCommand->add_option("--json", jsonFile, "write one JSON file (- for the standard output)");
    CLI::App* importCommand =
        app.add_subcommand("import", "put the data of a JSON export back into the store and end");
    importCommand->fallthrough();
    std::string importFile;
    CLI::Option* importOption = importCommand->add_option(
        "--json", importFile, "the file written by export --json (- for the standard input)");
    bool importReplace = false;
    importCommand->add_flag("--replace", importReplace, "replace the data of a store that holds some");
    app.require_subcommand(0, 1);

    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    if (argv.empty()) {
        argv.push_back("tornevik");
    }
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForVersion& version) {
        Result shown;
        shown.status = Status::VERSION;
        shown.message = version.what();
        return shown;
    } catch (const CLI::CallForHelp&) {
        // The subcommands' options too, so that one --help names every option.
        Result help;
        help.status = Status::HELP;
        help.message = app.help("", CLI::AppFormatMode::All);
        return help;
    } catch (const CLI::CallForAllHelp&) {
        Result help;
        help.status = Status::HELP;
        help.message = app.help("", CLI::AppFormatMode::All);
        return help;
    } catch (const CLI::ParseError& error) {
        return failure(std::string(error.what()) + " (see --help)");
    }

    Result result;
    Settings& settings = result.settings;
    std::error_code ec;
    bool explicitFile = app.count("--settings") > 0;
    std::string filePath = explicitFile ? settingsFile : defaultSettingsPath();
    if (explicitFile || fs::exists(filePath, ec)) {
        std::string problem = applyFile(settings, filePath);
        if (!problem.empty()) {
            return failure(problem);
        }
        settings.settingsFile = filePath;
    }
    for (const Override& entry : overrides) {
        if (app.count(entry.option) == 0) {
            continue;
        }
        std::string problem = tooLong(entry.value);
        if (!problem.empty()) {
            return failure(std::string("option ") + entry.option + " " + problem);
        }
        problem = appliers().at(entry.key)(settings, entry.value);
        if (!problem.empty()) {
            return failure(std::string("option ") + entry.option + " " + problem + " (it is \"" +
                           entry.value + "\")");
        }
    }
    if (debugOption->count() > 0) {
        settings.debug = debugFlag;
    }
    settings.headless = headless;
    settings.storeOnCommandLine = app.count("--store") > 0;
    if (app.count("--shots") > 0 && shotsDir.empty()) {
        return failure("option --shots must name a folder");
    }
    settings.shotsDir = shotsDir;
    if (app.count("--script") > 0 && !fs::is_regular_file(scriptFile, ec)) {
        return failure("option --script names " + scriptFile + ", which is not a readable file");
    }
    settings.scriptFile = scriptFile;
    if (exportCommand->parsed()) {
        if (csvOption->count() == 0 && jsonOption->count() == 0) {
            return failure("export needs --csv DIR or --json FILE (or both)");
        }
        if ((csvOption->count() > 0 && csvDir.empty()) || (jsonOption->count() > 0 && jsonFile.empty())) {
            return failure("export's --csv and --json must name a folder and a file");
        }
        settings.command = Settings::Command::EXPORT;
        settings.exportCsvDir = csvDir;
        settings.exportJsonFile = jsonFile;
    }
    if (importCommand->parsed()) {
        if (importOption->count() == 0 || importFile.empty()) {
            return failure("import needs --json FILE, a file written by export --json");
        }
        settings.command = Settings::Command::IMPORT;
        settings.importJsonFile = importFile;
        settings.importReplace = importReplace;
    }
    result.status = Status::OK;
    return result;
}

}  // namespace platform
