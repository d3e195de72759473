/*
 * Checks how AppLauncher turns one settings object into state the whole process shares: the
 * extension and sensor devices, and the store behind AppSettings and LocalStorage. Each test hands
 * settings to a static call, then looks at the result through the singletons the app itself uses.
 */
#include "app/core/AppLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/data/AppSettings.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/ext/PushExtension.h"
#include "platform/ext/SocialExtension.h"
#include "platform/sensors/Accelerometer.h"

namespace {

TEST(AppLauncherTest, DevicesFollowTheSettings) {
    platform::Settings settings;
    settings.social = platform::Settings::Extension::SCRIPTED;
    settings.push = platform::Settings::Extension::NONE;
    settings.sensor = "inject";
    std::string error;
    ASSERT_TRUE(AppLauncher::installDevices(settings, error)) << error;
    EXPECT_TRUE(platform::SocialExtension::device()->isSupported());
    EXPECT_FALSE(platform::PushExtension::device()->isSupported());
    EXPECT_TRUE(platform::Accelerometer::device()->isSupported());

    // A recording that cannot be read is refused, and nothing is swapped.
    auto social = platform::SocialExtension::device();
    // The social setting changes together with the unreadable recording, so an install that
    // swapped devices one by one before failing would show up as a different social device.
    settings.social = platform::Settings::Extension::NONE;
    settings.sensor = "file";
    settings.sensorArgument = "/no/such/recording.csv";
    EXPECT_FALSE(AppLauncher::installDevices(settings, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(platform::SocialExtension::device(), social);
}

TEST(AppLauncherTest, TheStoreOfTheSettingsIsTheOneTheAppWrites) {
    auto folder = std::filesystem::path(testing::TempDir()) / "app-launcher-store";
    // Clears what an earlier run left in this fixed folder, so the login method read below can
    // only come from this test.
    std::filesystem::remove_all(folder);
    platform::Settings settings;
    settings.storePath = (folder / "tornevik.db").string();
    settings.server = "http://127.0.0.1:8080";
    std::string error;
    auto store = AppLauncher::openStore(settings, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(AppSettings::getInstance().store(), store.get());
    EXPECT_EQ(AppSettings::getInstance().settings().server, "http://127.0.0.1:8080");
    // Written through the singleton and read through the returned pointer: the values match only
    // if both reach one store.
    LocalStorage::getInstance().setLoginMethod("email");
    EXPECT_EQ(store->get(LocalStorage::KEY_LOGIN_METHOD), nlohmann::json("email"));
    EXPECT_FALSE(store->hasPendingChanges());
    // LocalStorage lets go of the store before the local `store` goes out of scope.
    LocalStorage::resetInstance();
    LocalStorage::useStore(nullptr);
}

}  // namespace
