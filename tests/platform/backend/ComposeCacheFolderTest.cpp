/*
 * Checks where the compose cache goes and how its directory is made. One test feeds hand-built
 * environments to the pure choice of a path, where an empty string means that no folder is wanted.
 * The other lets the preparation step work on real directories under the fixture's temporary
 * folder.
 */
#include "platform/backend/ComposeCacheFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TempConfigDir.h"

using platform::ComposeCacheFolder;

namespace {

class ComposeCacheFolderTest : public ::testing::Test {
protected:
    // Only "xlib" gets a .compose-cache; "home" is never created, so the two names stand for a
    // home with Xlib's folder and one without.
    ComposeCacheFolderTest() { std::filesystem::create_directories(_folder.path() / "xlib/.compose-cache"); }
    std::string dir(const char* name) const { return (_folder.path() / name).string(); }

    TempConfigDir _folder{"compose-cache"};
};

TEST_F(ComposeCacheFolderTest, aFolderOfTheAppsOwnOnlyWhereXlibHasNone) {
    struct Case {
        const char* what;
        ComposeCacheFolder::Environment environment;
        std::string folder;
    } cases[] = {
        {"the cache home",
         {false, dir("home"), "/var/cache/user", false},
         "/var/cache/user/tornevik/compose"},
        {"no cache home", {false, dir("home"), "", false}, dir("home") + "/.cache/tornevik/compose"},
        {"a relative cache home",
         {false, dir("home"), "cache", false},
         dir("home") + "/.cache/tornevik/compose"},
        {"Xlib's own folder in the home", {false, dir("xlib"), "", false}, ""},
        {"a folder the user gave", {true, dir("home"), "", false}, ""},
        {"root, for whom Xlib keeps no cache", {false, dir("home"), "", true}, ""},
        {"no home", {false, "", "/var/cache/user", false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComposeCacheFolder::folder(c.environment), c.folder);
    }
}

TEST_F(ComposeCacheFolderTest, theFolderIsMadeForItsOwnerAlone) {
    const std::string fresh = dir("cache/tornevik/compose");
    const std::string open = dir("open");
    std::filesystem::create_directories(open);
    // An explicit chmod, because the umask would otherwise trim the mode of the new directory. An
    // existing 0777 directory must come out as 0700, just like a fresh one.
    chmod(open.c_str(), 0777);
    for (const std::string& folder : {fresh, open}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(ComposeCacheFolder::prepare(folder));
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(ComposeCacheFolder::prepare(""));
    // A plain file already at the path makes the preparation fail.
    _folder.writeFile("file", "");
    EXPECT_FALSE(ComposeCacheFolder::prepare(dir("file")));
}

}  // namespace
