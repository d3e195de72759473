/*
 * Checks the rows that add the app's own options and its export and import commands to the
 * platform's settings parser. Each case passes an argument list through the fixture's parse(),
 * which fills _options by way of the extension and returns the status, message and platform
 * settings. The last test compares the usage block of the README with the option names of the same
 * rows, so an option added or removed on one side alone fails it.
 */
#include "app/core/AppOptionRows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/settings/PlatformSettingRows.h"
#include "support/TempConfigDir.h"

using platform::SettingsLoader;

namespace {

class AppOptionRowsTest : public ::testing::Test {
protected:
    std::string writeFile(const std::string& name, const std::string& text) {
        return _config.writeFile(name, text);
    }
    // Takes the arguments without the program name, which is put in front here as in argv.
    // _options starts from its defaults on every call, so a value set by one parse can't satisfy a
    // check on the next; the extension writes into that same member.
    SettingsLoader::Result parse(std::vector<std::string> args) {
        args.insert(args.begin(), "tornevik");
        _options = AppOptions{};
        return SettingsLoader::parse(args, AppOptionRows::extension(_options));
    }

    TempConfigDir _config{"app-options"};
    AppOptions _options;
};

TEST_F(AppOptionRowsTest, TheAppsSettingsAreReadBesideThePlatforms) {
    ASSERT_EQ(parse({}).status, SettingsLoader::Status::OK);
    EXPECT_EQ(_options.counting, AppOptions::Counting::AUTO);
    EXPECT_EQ(_options.command, AppOptions::Command::RUN);

    std::string file = writeFile("s.json", R"({"counting": "smoothed"})");
    ASSERT_EQ(parse({"--settings", file}).status, SettingsLoader::Status::OK);
    EXPECT_EQ(_options.counting, AppOptions::Counting::SMOOTHED);
    ASSERT_EQ(parse({"--settings", file, "--counting", "rule"}).status, SettingsLoader::Status::OK);
    EXPECT_EQ(_options.counting, AppOptions::Counting::RULE);
    // The command line beats the file even when it names the default: the file says smoothed, the
    // option says auto, and auto wins.
    ASSERT_EQ(parse({"--settings", file, "--counting", "auto"}).status, SettingsLoader::Status::OK);
    EXPECT_EQ(_options.counting, AppOptions::Counting::AUTO);

    std::string script = writeFile("flow.txt", "tap btnEntrar\n");
    auto result = parse({"--script", script, "--store", "/tmp/x.db", "export", "--csv", "/tmp/out", "--json",
                         "/tmp/out.json"});
    ASSERT_EQ(result.status, SettingsLoader::Status::OK) << result.message;
    EXPECT_EQ(_options.scriptFile, script);
    EXPECT_EQ(_options.command, AppOptions::Command::EXPORT);
    EXPECT_EQ(_options.exportCsvDir, "/tmp/out");
    EXPECT_EQ(_options.exportJsonFile, "/tmp/out.json");
    EXPECT_EQ(result.settings.storePath, "/tmp/x.db");

    ASSERT_EQ(parse({"import", "--json", "/tmp/backup.json"}).status, SettingsLoader::Status::OK);
    EXPECT_EQ(_options.command, AppOptions::Command::IMPORT);
    EXPECT_EQ(_options.importJsonFile, "/tmp/backup.json");
    EXPECT_FALSE(_options.importReplace);
    ASSERT_EQ(parse({"import", "--replace", "--json", "b.json"}).status, SettingsLoader::Status::OK);
    EXPECT_TRUE(_options.importReplace);
}

TEST_F(AppOptionRowsTest, BadAppSettingsAreNamedWithExitCodeTwo) {
    // Each case pairs arguments with a fragment the message must contain, not the whole message,
    // so the temporary file's path can stay out of the table. The capitalised "RULE" is refused
    // although "rule" is accepted: values are matched by case.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--counting", "filtered"}, "option --counting must be auto, rule or smoothed (it is \"filtered\")"},
        {{"--settings", writeFile("bad.json", R"({"counting": "RULE"})")}, "\"counting\" in"},
        {{"--script", "/no/such/flow.txt"},
         "option --script names /no/such/flow.txt, which is not a readable file"},
        {{"export"}, "export needs --csv DIR or --json FILE (or both)"},
        {{"export", "--csv", ""}, "export's --csv and --json must name a folder and a file"},
        {{"import"}, "import needs --json FILE"},
        {{"import", "--json", ""}, "import needs --json FILE"},
        {{"import", "--json", "a.json", "export", "--json", "b.json"}, "--json"},
    };
    for (const auto& [args, named] : cases) {
        auto result = parse(args);
        EXPECT_EQ(result.exitCode(), 2) << args[0];
        EXPECT_NE(result.message.find(named), std::string::npos) << result.message;
    }
}

// One --help names every option of the run and of the subcommands; `export --help` and
// `import --help` show their own command's options.
TEST_F(AppOptionRowsTest, HelpIsMadeFromTheRows) {
    std::string all = parse({"--help"}).message;
    for (const char* part : {"--counting", "smoothed", "--script", "export", "--csv", "import", "--replace",
                             "--server", "counting"}) {
        EXPECT_NE(all.find(part), std::string::npos) << part;
    }
    const std::pair<const char*, const char*> commands[] = {{"export", "--csv"}, {"import", "--replace"}};
    for (const auto& [command, option] : commands) {
        auto result = parse({command, "--help"});
        EXPECT_EQ(result.status, SettingsLoader::Status::HELP);
        EXPECT_NE(result.message.find(option), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(std::string("tornevik ") + command), std::string::npos)
            << result.message;
    }
}

// Returns the README's usage block, from the first line that starts with four spaces and "tornevik
// [" through the line naming `tornevik --version`. An unset source folder, an unreadable file or a
// missing first line all give "", which the caller turns into a failure.
std::string readmeUsage() {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    if (!source) {
        return "";
    }
    std::ifstream file(std::string(source) + "/README.md");
    std::string line, usage;
    bool inside = false;
    while (std::getline(file, line)) {
        // Once set, the flag stays set, so the lines after the opening one are kept whatever they
        // start with.
        inside = inside || line.rfind("    tornevik [", 0) == 0;
        if (inside) {
            usage += line + "\n";
            if (line.find("tornevik --version") != std::string::npos) {
                break;
            }
        }
    }
    return usage;
}

// The README's list of options is the rows' list: none missing, none that is not read.
TEST_F(AppOptionRowsTest, TheReadmeListsTheOptionsOfTheRows) {
    std::string usage = readmeUsage();
    ASSERT_FALSE(usage.empty()) << "no usage block in README.md";
    std::set<std::string> listed;
    // Matches the option name alone: "--csv DIR" yields "--csv", and inner hyphens are kept, as in
    // "--no-debug". The set folds repeats, such as the --json that both export and import take.
    std::regex option("--[a-z][a-z-]*");
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) {
        listed.insert(it->str());
    }
    // These three are put in by hand because the rows gathered below are not expected to supply
    // them; the README must still list them.
    std::set<std::string> rows = {"--help", "--version", "--settings"};
    platform::Settings settings;
    auto extension = AppOptionRows::extension(_options);
    std::vector<platform::SettingRow> all = platform::PlatformSettingRows::rows(settings);
    all.insert(all.end(), extension.rows.begin(), extension.rows.end());
    for (const auto& command : extension.commands) {
        all.insert(all.end(), command.rows.begin(), command.rows.end());
        // The spaces around the command name make it match as a whole word after the program name.
        EXPECT_NE(usage.find("tornevik " + command.name + " "), std::string::npos) << command.name;
    }
    for (const platform::SettingRow& row : all) {
        std::stringstream names(row.option);
        // One row may hold several names separated by commas, and each counts as an option of its
        // own. A name must contain a hyphen: without one, find() gives npos and substr() throws.
        for (std::string name; std::getline(names, name, ',');) {
            rows.insert(name.substr(name.find('-')));  // "!--no-debug" is "--no-debug"
        }
    }
    EXPECT_EQ(listed, rows);
}

}  // namespace
