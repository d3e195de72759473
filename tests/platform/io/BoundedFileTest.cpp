/*
 * Checks that a bounded read returns the content of regular files up to a byte limit and refuses
 * other paths with a reason, and that byte counts turn into short texts.
 */
#include "platform/io/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using platform::BoundedFile;
namespace fs = std::filesystem;

namespace {

TEST(BoundedFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::path(testing::TempDir()) / ("bounded-file-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "small") << "0123456789";
    std::ofstream(dir / "empty").flush();
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::size_t limit;
        const char* expected;  // the content, or nullptr when refused
        const char* reason;
    };
    // The limit is inclusive: the ten-byte file passes with 10 and is refused with 9.
    const Case cases[] = {
        {(dir / "small").string(), 10, "0123456789", ""},
        {(dir / "empty").string(), 10, "", ""},
        {(dir / "small").string(), 9, nullptr, "is larger than 9 bytes"},
        {(dir / "pipe").string(), 10, nullptr, "is a pipe, not a file"},  // read without blocking
        {dir.string(), 10, nullptr, "is a folder, not a file"},
        {"/dev/zero", 1 << 20, nullptr, "is a device, not a file"},
        {(dir / "missing").string(), 10, nullptr, "cannot be read"},
    };
    for (const Case& c : cases) {
        // The old content shows that a refused read clears the output rather than leaving it as it
        // was.
        std::string content = "stale", error;
        bool read = BoundedFile::read(c.path, c.limit, content, error);
        EXPECT_EQ(read, c.expected != nullptr) << c.path << ": " << error;
        if (c.expected) {
            EXPECT_EQ(content, c.expected);
        } else {
            EXPECT_TRUE(content.empty());
            EXPECT_EQ(error.rfind(c.path + " ", 0), 0u) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    fs::remove_all(dir);
}

TEST(BoundedFileTest, SizesReadAsAPersonWouldWriteThem) {
    EXPECT_EQ(BoundedFile::sizeText(1 << 20), "1 MiB");
    EXPECT_EQ(BoundedFile::sizeText(64u << 20), "64 MiB");
    EXPECT_EQ(BoundedFile::sizeText(4096), "4 KiB");
    // 1000 is less than 1 KiB, so it stays in bytes.
    EXPECT_EQ(BoundedFile::sizeText(1000), "1000 bytes");
}

}  // namespace
