/*
 * Drives the two command-line artwork tools as child processes and checks the files they leave
 * behind. SetUp finds the tools in the build folder and makes a scratch folder named after the
 * process id, which TearDown deletes. The test writes a small JSON package there, has it
 * scrambled, reads the result back through PackageScrambler, then passes that same scrambled file
 * to the renderer. Later steps depend on files made by earlier ones, so the set-up runs use ASSERT
 * and stop the test at the first failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/artwork/PackageScrambler.h"
#include "platform/display/BitmapData.h"
#include "platform/render/PixelMatch.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The artwork tools run as a user runs them: a package is scrambled, and a symbol of the scrambled
// file is rendered at a label.
class ArtworkToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build folder: TORNEVIK_BINARY_DIR, else the one above this test program's folder.
        const char* binary = std::getenv("TORNEVIK_BINARY_DIR");
        std::error_code error;
        // Without the variable, /proc/self/exe gives this program's own path: the first
        // parent_path drops the program name, the second its folder.
        fs::path build =
            binary ? fs::path(binary) : fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
        _tools = build / "tools";
        ASSERT_TRUE(fs::exists(_tools / "artwork-render") && fs::exists(_tools / "artwork-scramble"))
            << "the tools are built with the tests: " << _tools;
        _dir = fs::temp_directory_path() / ("artwork-tools-" + std::to_string(getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Runs a tool through the shell and returns its exit status. Arguments are wrapped in single
    // quotes, so spaces are fine but an argument must not hold a single quote itself.
    int run(const std::string& tool, const std::vector<std::string>& arguments) const {
        std::string command = "'" + (_tools / tool).string() + "'";
        for (const std::string& argument : arguments)
            command += " '" + argument + "'";
        command += " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        // A tool killed by a signal may give -1 here, which also satisfies the "not 0" checks
        // below.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::vector<std::uint8_t> read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path _tools, _dir;
};

TEST_F(ArtworkToolsTest, AScrambledPackageRendersASymbolAtALabel) {
    const std::string package = R"({"fonts": {}, "symbols": {
        "Red": {"type": "shape", "graphics": [["beginFill", "#FF0000"], ["drawRect", 0, 0, 20, 20]]},
        "Blue": {"type": "shape", "graphics": [["beginFill", "#0000FF"], ["drawRect", 0, 0, 20, 20]]},
        "Lamp": {"type": "clip", "frames": [{"label": "off", "children": [{"symbol": "Red"}]},
                                            {"label": "on", "children": [{"symbol": "Blue"}]}]}}})";
    fs::path plain = _dir / "lamp.json", scrambled = _dir / "lamp.pkg", shot = _dir / "on.png";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // tool opens the file.
    std::ofstream(plain, std::ios::binary) << package;

    ASSERT_EQ(run("artwork-scramble", {plain.string(), scrambled.string()}), 0);
    std::vector<std::uint8_t> file = read(scrambled);
    EXPECT_TRUE(PackageScrambler::isScrambled(file));
    std::vector<std::uint8_t> unpacked = PackageScrambler::unpack(file);
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), package);

    ASSERT_EQ(run("artwork-render", {"--package", scrambled.string(), "--symbol", "Lamp", "--label", "on",
                                     "--margin", "0", "--scale", "2", "--out", shot.string()}),
              0);
    auto image = BitmapData::decode(read(shot));
    ASSERT_NE(image, nullptr);
    // The square is 20 units wide, so scale 2 with no margin gives 40 pixels; one pixel of
    // rounding is allowed.
    EXPECT_NEAR(image->width(), 40, 1);
    EXPECT_NEAR(image->height(), 40, 1);
    // The middle of the picture must be opaque blue. Red here would mean the label was ignored and
    // the "off" frame drawn.
    EXPECT_TRUE(test::pixelNear(*image, 20, 20, 0xFF0000FF));

    // Bad requests end with a failure status and write nothing.
    fs::path none = _dir / "none.png";
    EXPECT_NE(run("artwork-render", {"--package", scrambled.string(), "--symbol", "Lamp", "--label", "dim",
                                     "--out", none.string()}),
              0);
    EXPECT_NE(
        run("artwork-render", {"--package", scrambled.string(), "--symbol", "Nope", "--out", none.string()}),
        0);
    // Half of the text is cut-off JSON, so the scrambler has to parse its input to refuse it.
    std::ofstream(_dir / "broken.json") << package.substr(0, package.size() / 2);
    EXPECT_NE(run("artwork-scramble", {(_dir / "broken.json").string(), (_dir / "broken.pkg").string()}), 0);
    EXPECT_FALSE(fs::exists(none));
}

}  // namespace
}  // namespace platform
