/*
 * Checks how recordings of accelerometer readings are read, from text with parse and from a path
 * with load. Good text becomes a list of timed readings; a bad line or an unsuitable file gives
 * false and a message that says where or why. The sample recordings are only parsed here, and need
 * an environment variable that leads to the source folder.
 */
#include "platform/sensors/AccelerometerRecording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(AccelerometerRecordingTest, ReadsReadingsAndSkipsCommentsAndBlankLines) {
    AccelerometerRecording recording;
    // The text mixes both line endings, spaces around fields, an indented comment, an exponent and
    // a last line without a line end. Two readings at time 20 are allowed and keep their order.
    ASSERT_TRUE(recording.parse(
        "# header\r\n\n  0, 0.01 ,0.99,-0.05\r\n   # indented comment\n20,0,1,0.25\n20,0,1,-1e-2"))
        << recording.error();
    ASSERT_EQ(recording.readings().size(), 3u);
    const auto& r = recording.readings();
    EXPECT_EQ(r[0].timeMs, 0);
    EXPECT_DOUBLE_EQ(r[0].x, 0.01);
    EXPECT_DOUBLE_EQ(r[0].z, -0.05);
    EXPECT_EQ(r[1].timeMs, 20);
    EXPECT_DOUBLE_EQ(r[1].z, 0.25);
    EXPECT_DOUBLE_EQ(r[2].z, -0.01);
    EXPECT_EQ(recording.durationMs(), 20);
}

TEST(AccelerometerRecordingTest, AMalformedLineRejectsTheFileWithItsNumber) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"0,0,1,0\n20,0,1\n", 2},            // too few fields
        {"0,0,1,0,5\n", 1},                  // too many
        {"# c\n\n0,0,1,x\n", 3},             // not a number
        {"0,0,1,0.1abc\n", 1},               // trailing junk
        {"-5,0,1,0\n", 1},                   // negative time
        {"1.5,0,1,0\n", 1},                  // time not whole
        {"0,0,1,0\n40,0,1,0\n20,0,1,0", 3},  // time goes backwards
        {"0,,1,0\n", 1},                     // empty field
        {"0,0,1,0,\n", 1},                   // trailing comma
        {"0,0,1,nan\n", 1},                  // not finite
    };
    for (const auto& c : cases) {
        AccelerometerRecording recording;
        EXPECT_FALSE(recording.parse(c.text)) << c.text;
        EXPECT_EQ(recording.errorLine(), c.line) << c.text;
        // Finding the prefix at position 0 means that the message starts with it.
        EXPECT_EQ(recording.error().rfind("line " + std::to_string(c.line) + ":", 0), 0u)
            << recording.error();
        EXPECT_TRUE(recording.empty());
    }
}

// What is not a plain file is refused unread: a device would be read for ever, a pipe would block.
TEST(AccelerometerRecordingTest, AFileThatCannotBeReadOrIsNoPlainFileIsAnError) {
    // The process id keeps test runs at the same time from using the same pipe.
    std::string fifo = testing::TempDir() + "recording-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {"/nonexistent/recording.txt", "cannot be read"},
        {"/dev/zero", "is a device"},
        {fifo, "is a pipe"},
        {"/", "is a folder"},
    };
    for (const auto& [path, reason] : cases) {
        AccelerometerRecording recording;
        EXPECT_FALSE(recording.load(path));
        EXPECT_NE(recording.error().find(path + " " + reason), std::string::npos) << recording.error();
    }
    // The checks in the loop do not return early, so the pipe is removed even when one of them
    // fails.
    unlink(fifo.c_str());
}

TEST(AccelerometerRecordingTest, SampleRecordingsParse) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    // Building a std::string from a null pointer below would be undefined, so the test stops here
    // when the variable is not set.
    ASSERT_NE(source, nullptr);
    for (const char* name :
         {"ten-repetitions.txt", "three-quick-repetitions.txt", "twelve-noisy-repetitions.txt"}) {
        AccelerometerRecording recording;
        EXPECT_TRUE(recording.load(std::string(source) + "/assets/recordings/" + name)) << recording.error();
        EXPECT_FALSE(recording.empty()) << name;
    }
}

}  // namespace
}  // namespace platform
