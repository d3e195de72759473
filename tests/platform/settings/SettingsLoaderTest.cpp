/*
 * Checks how SettingsLoader::parse turns arguments and a JSON settings file into Settings, or into
 * a message and an exit code. Values start from defaults, are replaced by the file's and then by
 * the command line's; flags record whether some of them were given on the command line. The
 * fixture supplies the program name and a temporary configuration folder, so a test states just
 * its own arguments and files. Refusals must end with code 2 and a message that names the culprit.
 * The last test adds a program's own rows and subcommands through SettingsLoader::Extension.
 */
#include "platform/settings/SettingsLoader.h"

#include "platform/settings/AppVersion.h"
#include "support/TempConfigDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using platform::Settings;
using platform::SettingsLoader;
namespace fs = std::filesystem;

namespace {

class SettingsLoaderTest : public ::testing::Test {
protected:
    std::string writeFile(const std::string& name, const std::string& text) {
        return _config.writeFile(name, text);
    }
    // parse expects the program's name as its first element, as in argv, so it is put in front
    // here and the tests leave it out.
    static SettingsLoader::Result parse(std::vector<std::string> args) {
        args.insert(args.begin(), "tornevik");
        return SettingsLoader::parse(args);
    }

    TempConfigDir _config{"settings"};
    // Declared after _config because members are initialised in the order of their declaration,
    // and this one refers to the other.
    const fs::path& _dir = _config.path();
};

TEST_F(SettingsLoaderTest, DefaultsNeedNoFile) {
    auto result = parse({});
    ASSERT_EQ(result.status, SettingsLoader::Status::OK) << result.message;
    const Settings& s = result.settings;
    // The ids start as readable placeholders, not as empty texts. They do not have the form
    // demanded of an id given by the user, yet the defaults must pass.
    EXPECT_EQ(s.pushAppId, "put your id here");
    EXPECT_EQ(s.pushSenderNumber, "put your project number here");
    EXPECT_EQ(s.windowWidth, 360);
    EXPECT_EQ(s.windowHeight, 640);
    // The size has a default, but nobody asked for it; windowChosen keeps the two cases apart.
    EXPECT_FALSE(s.windowChosen);
    EXPECT_EQ(s.renderer, Settings::Renderer::AUTO);
    EXPECT_EQ(s.scaling, Settings::Scaling::LETTERBOX);
    EXPECT_EQ(s.social, Settings::Extension::NONE);
    EXPECT_EQ(s.server, "https://www.tornevik.example");  // the registration sends personal data
    EXPECT_TRUE(s.settingsFile.empty());
    EXPECT_FALSE(s.debug);
}

TEST_F(SettingsLoaderTest, GoodFormsAreTaken) {
    // Covers the less obvious good forms: a trailing slash, an IPv6 host in brackets, and
    // hexadecimal digits in both cases in the push id.
    auto result = parse({"--server",
                         "https://srv.example.com:8443/",
                         "--graph",
                         "http://[::1]:9000",
                         "--facebook-app-id",
                         "123456789012345",
                         "--push-app-id",
                         "0123abcd-4567-89ef-ABCD-0123456789ab",
                         "--push-sender",
                         "1234567890123",
                         "--store",
                         "/tmp/x.db",
                         "--social",
                         "scripted",
                         "--push",
                         "scripted",
                         "--sensor",
                         "file:/r.csv",
                         "--window",
                         "720x1280",
                         "--renderer",
                         "software",
                         "--scaling",
                         "stretch",
                         "--screen",
                         "phone",
                         "--debug",
                         "--headless",
                         "--shots",
                         "/tmp/shots"});
    ASSERT_EQ(result.status, SettingsLoader::Status::OK) << result.message;
    const Settings& s = result.settings;
    EXPECT_EQ(s.server, "https://srv.example.com:8443");  // ready for paths to be appended
    EXPECT_EQ(s.graph, "http://[::1]:9000");
    EXPECT_EQ(s.facebookAppId, "123456789012345");
    EXPECT_EQ(s.pushAppId, "0123abcd-4567-89ef-ABCD-0123456789ab");
    EXPECT_EQ(s.pushSenderNumber, "1234567890123");
    EXPECT_EQ(s.storePath, "/tmp/x.db");
    EXPECT_TRUE(s.storeOnCommandLine);
    EXPECT_EQ(s.social, Settings::Extension::SCRIPTED);
    EXPECT_EQ(s.push, Settings::Extension::SCRIPTED);
    // The text is split at the first colon: \"file:/r.csv\" gives the kind file and the argument
    // /r.csv.
    EXPECT_EQ(s.sensor, "file");
    EXPECT_EQ(s.sensorArgument, "/r.csv");
    EXPECT_TRUE(s.sensorOnCommandLine);
    EXPECT_EQ(s.windowWidth, 720);
    EXPECT_EQ(s.windowHeight, 1280);
    EXPECT_TRUE(s.windowChosen);
    EXPECT_EQ(s.renderer, Settings::Renderer::SOFTWARE);
    EXPECT_EQ(s.scaling, Settings::Scaling::STRETCH);
    EXPECT_EQ(s.screen, Settings::Screen::PHONE);
    EXPECT_TRUE(s.debug);
    EXPECT_TRUE(s.headless);
    EXPECT_EQ(s.shotsDir, "/tmp/shots");
}

TEST_F(SettingsLoaderTest, APhoneIsNamedOnTheCommandLineOrKeptAsItsAddress) {
    auto named = parse({"--sensor", "phyphox:http://192.168.1.20:8080"});
    ASSERT_EQ(named.status, SettingsLoader::Status::OK) << named.message;
    EXPECT_EQ(named.settings.sensor, "phyphox");
    // The argument has colons of its own, which must survive the split after phyphox.
    EXPECT_EQ(named.settings.sensorArgument, "http://192.168.1.20:8080");
    // The address alone does not choose the source.
    auto kept = parse({"--phone", "http://phone.local:8080"});
    ASSERT_EQ(kept.status, SettingsLoader::Status::OK) << kept.message;
    // Compared with a fresh Settings, so the test holds whatever the default sensor is.
    EXPECT_EQ(kept.settings.sensor, Settings().sensor);
    EXPECT_EQ(kept.settings.phone, "http://phone.local:8080");
}

TEST_F(SettingsLoaderTest, EachBadFormIsNamedWithExitCodeTwo) {
    // The arguments and the text that the message must contain, in most cases the option at fault.
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Several cases sit one step outside a rule. The app id needs 15 digits, so 14 and 16 fail, as
    // do 14 digits and a letter; the sender needs 13, so 12 and 14 fail. The push id is tried with
    // a short group, a letter beyond f and misplaced hyphens. The 5000 byte store path passes the
    // 4096 limit, and \"export\" is no known subcommand without an extension.
    const Case cases[] = {
        {{"--server", "ftp://host"}, "--server"},
        {{"--server", "http://"}, "--server"},
        {{"--server", "http://host/tavemo"}, "--server"},
        {{"--server", "http://host:70000"}, "--server"},
        {{"--server", "http://bad host"}, "--server"},
        {{"--server", "http://host:"}, "--server"},
        {{"--server", "http://a..b"}, "--server"},
        {{"--server", "http://-a.b"}, "--server"},
        {{"--server", "http://[::1]x"}, "--server"},
        {{"--graph", "javascript:alert(1)"}, "--graph"},
        {{"--facebook-app-id", "12345678901234"}, "--facebook-app-id"},
        {{"--facebook-app-id", "1234567890123456"}, "--facebook-app-id"},
        {{"--facebook-app-id", "12345678901234x"}, "--facebook-app-id"},
        {{"--push-app-id", "0123abcd-4567-89ef-abcd-0123456789a"}, "--push-app-id"},
        {{"--push-app-id", "0123abcg-4567-89ef-abcd-0123456789ab"}, "--push-app-id"},
        {{"--push-app-id", "0123abcd45678-9ef-abcd-0123456789ab"}, "--push-app-id"},
        {{"--push-sender", "123456789012"}, "--push-sender"},
        {{"--push-sender", "12345678901234"}, "--push-sender"},
        {{"--social", "facebook"}, "--social"},
        {{"--push", "onesignal"}, "--push"},
        {{"--sensor", "gyro"}, "--sensor"},
        {{"--sensor", "file:"}, "--sensor"},
        {{"--sensor", "phyphox:http://10.0.0.2:8080/get"}, "phyphox:http://10.0.0.2:8080/get"},
        {{"--sensor", "phyphox:"}, "--sensor"},
        {{"--phone", "ftp://10.0.0.2"}, "ftp://10.0.0.2"},
        {{"--phone", "http://10.0.0.2:99999"}, "--phone"},
        {{"--window", "360"}, "--window"},
        {{"--window", "0x640"}, "--window"},
        {{"--window", "360x-1"}, "--window"},
        {{"--window", "99999x640"}, "--window"},
        {{"--renderer", "opengl"}, "--renderer"},
        {{"--renderer", ""}, "--renderer"},
        {{"--scaling", "fit"}, "--scaling"},
        {{"--screen", "tablet"}, "--screen"},
        {{"--store", ""}, "--store"},
        {{"--store", std::string(5000, 'a')}, "longer than 4096 bytes"},
        {{"--shots", ""}, "option --shots must name a folder"},
        {{"--settings", "/no/such/settings.json"}, "/no/such/settings.json"},
        {{"--colour", "red"}, "--colour"},
        {{"export", "--csv", "x"}, "export"},
    };
    for (const Case& c : cases) {
        // The value is added to the trace because many cases share an option; the size check
        // covers arguments without a value.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        auto result = parse(c.args);
        EXPECT_EQ(result.status, SettingsLoader::Status::ERROR);
        EXPECT_EQ(result.exitCode(), 2);
        EXPECT_NE(result.message.find(c.named), std::string::npos) << result.message;
    }
}

TEST_F(SettingsLoaderTest, FileIsReadAndTheCommandLineOverridesIt) {
    // Each key meets one of two fates below: server, debug and renderer are overridden, the others
    // must come through unchanged.
    std::string file = writeFile("my.json", R"({"server": "http://file.example", "window": "480x800",
        "debug": true, "pushAppId": "0123abcd-4567-89ef-abcd-0123456789ab", "sensor": "inject",
        "store": "/tmp/from-file.db", "renderer": "accelerated", "scaling": "stretch"})");
    // --no-debug is needed to turn off what the file turned on, and \"auto\" must win over the
    // file's \"accelerated\" although it is also the default: what counts is that the option was
    // given.
    auto result =
        parse({"--settings", file, "--server", "http://cli.example", "--no-debug", "--renderer", "auto"});
    ASSERT_EQ(result.status, SettingsLoader::Status::OK) << result.message;
    EXPECT_EQ(result.settings.server, "http://cli.example");
    EXPECT_EQ(result.settings.windowWidth, 480);
    // A size from the file counts as chosen, just like one from the command line.
    EXPECT_TRUE(result.settings.windowChosen);
    EXPECT_EQ(result.settings.renderer, Settings::Renderer::AUTO);
    EXPECT_EQ(result.settings.scaling, Settings::Scaling::STRETCH);
    EXPECT_FALSE(result.settings.debug);
    EXPECT_EQ(result.settings.pushAppId, "0123abcd-4567-89ef-abcd-0123456789ab");
    EXPECT_EQ(result.settings.sensor, "inject");
    // The sensor and the store were set by the file, so their command line flags must stay false
    // although the values are not the defaults.
    EXPECT_FALSE(result.settings.sensorOnCommandLine);
    EXPECT_EQ(result.settings.settingsFile, file);
    EXPECT_EQ(result.settings.storePath, "/tmp/from-file.db");
    EXPECT_FALSE(result.settings.storeOnCommandLine);

    // Without --settings, the file in the user's configuration folder is read.
    writeFile("tornevik/settings.json", R"({"graph": "https://graph.example"})");
    auto implicit = parse({});
    ASSERT_EQ(implicit.status, SettingsLoader::Status::OK) << implicit.message;
    EXPECT_EQ(implicit.settings.graph, "https://graph.example");
}

TEST_F(SettingsLoaderTest, BadFilesAreNamed) {
    struct Case {
        std::string text;
        const char* named;
    };
    // Wrong keys and values are reported by key, broken documents by what is wrong with them. The
    // object before the NUL is 22 bytes long and takes up bytes 0 to 21, so the NUL is at byte 22,
    // counted from 0. It is appended as a char because a plain literal would end there, and the
    // text after it must not be silently ignored.
    const Case cases[] = {
        {R"({"servr": "http://x"})", "\"servr\""},
        {R"({"debug": "yes"})", "\"debug\""},
        {R"({"window": [360, 640]})", "\"window\""},
        {R"({"renderer": "gpu"})", "\"renderer\""},
        {R"({"scaling": true})", "\"scaling\""},
        {R"({"pushSenderNumber": "12"})", "\"pushSenderNumber\""},
        {R"({"counting": "rule"})", "\"counting\""},
        {std::string("{\"server\": \"http://x\"}") + '\0' + "garbage", "holds a NUL byte (at byte 22)"},
        {R"({"server": "http://x",})", "is not a JSON object"},
        {R"(["server"])", "is not a JSON object"},
        {"{\"server\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 512"},
        {R"({"store": ")" + std::string(5000, 'a') + "\"}", "\"store\" in"},
    };
    for (const Case& c : cases) {
        // Shortened, since some of the texts are thousands of bytes long.
        SCOPED_TRACE(c.text.substr(0, 40));
        // The same file is overwritten for each case, so the path alone does not tell the cases
        // apart; the trace does.
        std::string file = writeFile("bad.json", c.text);
        auto result = parse({"--settings", file});
        EXPECT_EQ(result.exitCode(), 2);
        EXPECT_NE(result.message.find(c.named), std::string::npos) << result.message;
        // Besides the fault itself the message must give the path, so that the user knows which
        // file to mend.
        EXPECT_NE(result.message.find(file), std::string::npos) << result.message;
    }
}

// A settings path that names no plain file is refused without being read: a device could be read
// for ever, and a pipe would block.
TEST_F(SettingsLoaderTest, ASettingsFileMustBeAPlainFileOfSaneSize) {
    // Nothing ever writes to this pipe, so opening it in the usual way for reading would hang the
    // test.
    std::string fifo = (_dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The object is valid and spaces after it are allowed in JSON, so size is the one ground for
    // refusal: 1 << 20 is 1048576 spaces, and the 22 bytes in front take the file past 1 MiB.
    std::string large = writeFile("large.json", "{\"server\": \"http://x\"}" + std::string(1 << 20, ' '));
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/zero", "is a device"},
        {fifo, "is a pipe"},
        {_dir.string(), "is a folder"},
        {large, "is larger than 1 MiB"},
    };
    for (const auto& [path, reason] : cases) {
        auto result = parse({"--settings", path});
        EXPECT_EQ(result.exitCode(), 2) << path;
        // Path and reason must stand side by side, which ties the reason to this file.
        EXPECT_NE(result.message.find(path + " " + reason), std::string::npos) << result.message;
    }
}

// Asking for the version is neither OK nor ERROR: it has its own status, and the text to print
// travels in message.
TEST_F(SettingsLoaderTest, VersionPrintsTheProjectVersionWithExitCodeZero) {
    auto result = parse({"--version"});
    EXPECT_EQ(result.status, SettingsLoader::Status::VERSION);
    EXPECT_EQ(result.exitCode(), 0);
    EXPECT_EQ(result.message, std::string("tornevik ") + platform::AppVersion::TEXT);
    // The dot rules out an empty version text, which the comparison above would accept.
    EXPECT_NE(std::string(platform::AppVersion::TEXT).find('.'), std::string::npos);
}

// Help follows the pattern of the version: a status of its own, code 0 and the text in message.
TEST_F(SettingsLoaderTest, HelpListsTheOptionsWithExitCodeZero) {
    auto result = parse({"--help"});
    EXPECT_EQ(result.status, SettingsLoader::Status::HELP);
    EXPECT_EQ(result.exitCode(), 0);
    // The options, the file's keys and every default, placeholders included.
    const Settings defaults;
    for (const std::string& part :
         {std::string("--server"), std::string("--push-app-id"), std::string("--window"),
          std::string("--headless"), std::string("--version"), std::string("pushSenderNumber"),
          defaults.server, defaults.graph, defaults.facebookAppId, defaults.pushAppId,
          defaults.pushSenderNumber, std::string("80 % of the screen"), std::string("keyboard"),
          std::string("tornevik.db"), std::string("--renderer"), std::string("--scaling"),
          std::string("stretch"), std::string("accelerated")}) {
        EXPECT_NE(result.message.find(part), std::string::npos) << part;
    }
}

// A program's own rows are read like the platform's: from the file by key, from the command line
// by option, overriding in that order, and shown by --help; its subcommands check what they got.
TEST_F(SettingsLoaderTest, AProgramAddsRowsAndSubcommands) {
    // The setters below capture these two by reference, so they are declared before the extension
    // and outlive it. They show what the loader passed on.
    std::string colour = "none";
    std::string target;
    SettingsLoader::Extension extension;
    // The row gives the file's key, the option, the help text and the default shown there. Its
    // setter returns an empty text to accept a value; otherwise it returns the end of a sentence
    // that the loader starts with the option's name. A refused value leaves colour as it was.
    extension.rows = {{"colour", "--colour", "the colour of the app", "grey",
                       platform::SettingRow::Form::TEXT, true,
                       [&colour](const std::string& v) -> std::string {
                           if (v != "red" && v != "blue") {
                               return "must be red or blue";
                           }
                           colour = v;
                           return "";
                       }}};
    // A subcommand has its own rows and a final check. The key of --into is empty, as it is given
    // on the command line and not in the file. The check asks whether an option was given, which
    // no setter can do for an option that is absent.
    extension.commands = {{"paint",
                           "paint and end",
                           {{"", "--into", "where", "", platform::SettingRow::Form::TEXT, true,
                             [&target](const std::string& v) {
                                 target = v;
                                 return std::string();
                             }}},
                           [](const platform::SettingCommand::Given& given) {
                               return given("--into") ? "" : "paint needs --into";
                           }}};
    // Like the fixture's parse, but with the extension handed over as well.
    auto run = [&extension](std::vector<std::string> args) {
        args.insert(args.begin(), "tornevik");
        return SettingsLoader::parse(args, extension);
    };
    std::string file = writeFile("colour.json", R"({"colour": "red"})");
    ASSERT_EQ(run({"--settings", file}).status, SettingsLoader::Status::OK);
    EXPECT_EQ(colour, "red");
    // The file says red and the option blue, so blue shows that the command line wins for added
    // rows too. Options of the program stand before the subcommand, and those of the subcommand
    // after it.
    ASSERT_EQ(run({"--settings", file, "--colour", "blue", "paint", "--into", "wall"}).status,
              SettingsLoader::Status::OK);
    EXPECT_EQ(colour, "blue");
    EXPECT_EQ(target, "wall");

    // One refusal from each place: the setter through the command line, the subcommand's check,
    // and the setter through the file. The first shows the finished sentence, with the refused
    // value at its end; the last must name the key and not the option.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--colour", "green"}, "option --colour must be red or blue (it is \"green\")"},
        {{"paint"}, "paint needs --into"},
        {{"--settings", writeFile("green.json", R"({"colour": "green"})")}, "\"colour\" in"},
    };
    for (const auto& [args, named] : refused) {
        auto result = run(args);
        EXPECT_EQ(result.exitCode(), 2) << args[0];
        EXPECT_NE(result.message.find(named), std::string::npos) << result.message;
    }
    std::string help = run({"--help"}).message;
    // The footer is wrapped to the terminal's width: where its lines break depends on every key.
    std::replace(help.begin(), help.end(), '\n', ' ');
    // The last two parts belong to the footer, which must list the program's key along with the
    // platform's own.
    for (const char* part :
         {"--colour", "the colour of the app", "grey", "paint", "--into", "keys server,", "colour (texts"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

}  // namespace
