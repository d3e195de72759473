#include "support/home/PrivateHome.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/settings/SettingsLoader.h"
#include "platform/settings/WindowMemory.h"
#include "platform/storage/KeyValueStore.h"

namespace {

using tornevik::test::PrivateHome;

// Where the app would read and write when a test names no path of its own.
TEST(PrivateHomeTest, TheDefaultPlacesOfTheUsersFilesLieInTheTestsOwnHome) {
    ASSERT_FALSE(PrivateHome::path().empty());
    ASSERT_NE(PrivateHome::path(), PrivateHome::originalHome());
    for (const std::string& path :
         {platform::SettingsLoader::defaultSettingsPath(), platform::WindowMemory::defaultPath(),
          platform::KeyValueStore::defaultPath()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(path.rfind(PrivateHome::path() + "/", 0), 0u);
    }
}

}  // namespace
