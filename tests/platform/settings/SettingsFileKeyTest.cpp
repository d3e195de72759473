/*
 * Checks that SettingsFileKey::write changes one key of a JSON settings file and leaves the rest
 * as it was. Each result is read back from disk, once through SettingsLoader, so that writer and
 * loader agree on the format. Where the existing file cannot be used, write must fail with an
 * error and keep the bytes unchanged.
 */
#include "platform/settings/SettingsFileKey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/settings/SettingsLoader.h"
#include "support/TempConfigDir.h"

namespace platform {
namespace {

// Binary mode gives the exact bytes, which the comparison of an untouched file needs.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(SettingsFileKeyTest, KeepsTheOtherKeysAndTheLoaderReadsTheValue) {
    TempConfigDir config("settings-key");
    const std::string path =
        config.writeFile("tornevik/settings.json", R"({"counting": "smoothed", "phone": "x"})");
    std::string error;
    ASSERT_TRUE(SettingsFileKey::write(path, "phone", "http://10.0.0.2:8080", error)) << error;
    const auto document = nlohmann::json::parse(contents(path));
    EXPECT_EQ(document, (nlohmann::json{{"counting", "smoothed"}, {"phone", "http://10.0.0.2:8080"}}));
    // Neither the folder \"new\" nor the file exists yet, so write has to create both.
    const std::string fresh = (config.path() / "new" / "settings.json").string();
    ASSERT_TRUE(SettingsFileKey::write(fresh, "phone", "http://10.0.0.2:8080", error)) << error;
    auto read = SettingsLoader::parse({"tornevik", "--settings", fresh});
    ASSERT_EQ(read.status, SettingsLoader::Status::OK) << read.message;
    EXPECT_EQ(read.settings.phone, "http://10.0.0.2:8080");
}

TEST(SettingsFileKeyTest, AFileThatIsNotASettingsObjectIsLeftAsItIs) {
    TempConfigDir config("settings-key");
    // A valid JSON array, a cut object and plain text: none can take a key.
    for (const char* text : {"[1, 2]", "{\"phone\": ", "not json"}) {
        const std::string path = config.writeFile("settings.json", text);
        std::string error;
        EXPECT_FALSE(SettingsFileKey::write(path, "phone", "http://10.0.0.2", error)) << text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(contents(path), text);
    }
    std::string error;
    // Here the path is the folder itself, and the error must say so.
    EXPECT_FALSE(SettingsFileKey::write(config.path().string(), "phone", "http://10.0.0.2", error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
