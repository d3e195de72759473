/*
 * Checks that a window size is kept as JSON in a file under the settings folder, and that unfit
 * content there counts as no size at all. The fixture points XDG_CONFIG_HOME at a private folder
 * before the test body runs and removes it afterwards. Loads mostly go through a fresh
 * WindowMemory, so they show what reached the disk rather than what an object remembers.
 */
#include "platform/settings/WindowMemory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using platform::WindowMemory;
namespace fs = std::filesystem;

namespace {

class WindowMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folder.
        _dir = fs::temp_directory_path() / ("window-memory-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        setenv("XDG_CONFIG_HOME", _dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(_dir); }

    void writeFile(const std::string& text) {
        // A test may write here before any save, so the folder has to be made first. The temporary
        // stream closes at the end of its statement, which puts the text on disk before the next
        // load.
        fs::create_directories(fs::path(WindowMemory::defaultPath()).parent_path());
        std::ofstream(WindowMemory::defaultPath()) << text;
    }

    fs::path _dir;
};

TEST_F(WindowMemoryTest, aSavedSizeIsLoadedFromTheSettingsFolderAndReplacedWhole) {
    WindowMemory memory;
    EXPECT_EQ(fs::path(memory.path()), _dir / "tornevik" / "window.json");
    EXPECT_FALSE(memory.load());
    // The folder is made on the first save.
    ASSERT_TRUE(memory.save({500, 900}));
    EXPECT_EQ(memory.load(), (WindowMemory::Size{500, 900}));
    ASSERT_TRUE(memory.save({360, 640}));
    EXPECT_EQ(WindowMemory().load(), (WindowMemory::Size{360, 640}));
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir / "tornevik"), fs::directory_iterator()), 1);
}

TEST_F(WindowMemoryTest, aDamagedOrOutOfRangeFileIsNoSizeAndABadSizeIsNotWritten) {
    // Both sides must be whole numbers from 1 to 16384: 0 and 16385 lie just outside, and a string
    // or 500.5 is not rounded or converted.
    const char* files[] = {
        "",
        "{\"width\": 500",
        "[500, 900]",
        "{\"width\": 500}",
        "{\"width\": \"500\", \"height\": 900}",
        "{\"width\": 500.5, \"height\": 900}",
        "{\"width\": 0, \"height\": 900}",
        "{\"width\": 500, \"height\": 16385}",
        "{\"width\": -1, \"height\": 900}",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        writeFile(text);
        EXPECT_FALSE(WindowMemory().load());
    }
    // Takes the two ends of the range at once. The same size must still load after the refused
    // saves below, which shows they left the file alone.
    writeFile("{\"width\": 16384, \"height\": 1}");
    EXPECT_EQ(WindowMemory().load(), (WindowMemory::Size{16384, 1}));

    EXPECT_FALSE(WindowMemory().save({0, 640}));
    EXPECT_FALSE(WindowMemory().save({360, 16385}));
    EXPECT_EQ(WindowMemory().load(), (WindowMemory::Size{16384, 1}));
}

// Whatever lies at the name an earlier save used for its temporary is neither followed nor opened.
TEST_F(WindowMemoryTest, aLinkOrFifoBesideTheFileIsLeftAlone) {
    fs::create_directories(_dir / "tornevik");
    const fs::path victim = _dir / "victim";
    std::ofstream(victim) << "kept";
    // Were this link followed, the save would put the new size into the victim file in place of
    // "kept".
    fs::create_symlink(victim, _dir / "tornevik" / "window.json.new");
    ASSERT_TRUE(WindowMemory().save({400, 700}));
    EXPECT_EQ(WindowMemory().load(), (WindowMemory::Size{400, 700}));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");

    fs::remove(_dir / "tornevik" / "window.json.new");
    ASSERT_EQ(mkfifo((_dir / "tornevik" / "window.json.new").c_str(), 0600), 0);
    // A save that opened the FIFO would block here for ever.
    ASSERT_TRUE(WindowMemory().save({420, 720}));
    EXPECT_EQ(WindowMemory().load(), (WindowMemory::Size{420, 720}));
    EXPECT_TRUE(fs::is_fifo(_dir / "tornevik" / "window.json.new"));
}

TEST_F(WindowMemoryTest, aFolderThatCannotBeMadeFailsTheSave) {
    fs::create_directories(_dir);
    // A plain file already has the folder's name, so the folder cannot be created and save has to
    // return false.
    std::ofstream(_dir / "tornevik") << "a file where the folder should be";
    EXPECT_FALSE(WindowMemory().save({360, 640}));
}

}  // namespace
