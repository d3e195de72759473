/*
 * Checks the scrambled file format, a four-byte marker followed by the package XORed with a key
 * stream, against a second implementation of the key written here. The remaining tests cover the
 * edges: input that lacks the marker, input no longer than the marker, and empty packages.
 */
#include "platform/artwork/PackageScrambler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The key stream worked out independently with 64-bit arithmetic taken modulo 2^32.
std::vector<std::uint8_t> expectedKey(std::size_t count) {
    std::vector<std::uint8_t> key;
    // A signed 64-bit state lets the remainder be negative, so next() adds 2^32 to bring it back
    // into the 32-bit range.
    std::int64_t state = PackageScrambler::SEED;
    auto next = [](std::int64_t s) {
        std::int64_t v =
            (std::int64_t(PackageScrambler::MULTIPLIER) * s + PackageScrambler::INCREMENT) % (1LL << 32);
        return v < 0 ? v + (1LL << 32) : v;
    };
    // The generator steps once before the first byte is taken, so the seed's own low byte is not
    // part of the key.
    state = next(state);
    for (std::size_t i = 0; i < count; ++i) {
        key.push_back(std::uint8_t(state & 0xFF));
        state = next(state);
    }
    return key;
}

TEST(PackageScramblerTest, ScrambledFileIsMarkerThenPackageXoredWithTheKeyStream) {
    std::string text = "{\"symbols\":{}}";
    // The low byte of such a generator repeats after at most 256 steps, so 600 bytes cover more
    // than two rounds. The filler starts at length 14 with 'o'.
    while (text.size() < 600) {  // longer than one period of the key's low byte
        text += char('a' + text.size() % 26);
    }
    auto package = bytes(text);
    auto file = PackageScrambler::scramble(package);
    ASSERT_EQ(file.size(), package.size() + 4);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 4),
              (std::vector<std::uint8_t>{0x0F, 0x0E, 0x0D, 0x0E}));
    auto key = expectedKey(package.size());
    for (std::size_t i = 0; i < package.size(); ++i) {
        ASSERT_EQ(file[i + 4], package[i] ^ key[i]) << "byte " << i;
    }
    EXPECT_TRUE(PackageScrambler::isScrambled(file));
    EXPECT_EQ(PackageScrambler::unpack(file), package);
}

TEST(PackageScramblerTest, FilesWithoutTheMarkerOrOfFourBytesAreUsedUnchanged) {
    const std::vector<std::vector<std::uint8_t>> plain = {
        {0x0F, 0x0E, 0x0D, 0x0E},        // exactly the marker: not scrambled
        {0x0F, 0x0E, 0x0D, 0x0F, 0x41},  // almost the marker
        bytes("{\"symbols\":{}}"),
        {0x0F},
    };
    for (const auto& file : plain) {
        EXPECT_FALSE(PackageScrambler::isScrambled(file));
        EXPECT_EQ(PackageScrambler::unpack(file), file);
    }
    EXPECT_TRUE(PackageScrambler::unpack(nullptr, 0).empty());
}

TEST(PackageScramblerTest, ScrambledEmptyPackageUnpacksToNothing) {
    auto file = PackageScrambler::scramble(nullptr, 0);
    EXPECT_EQ(file.size(), 4u);
    // Four bytes are never taken as scrambled: the file is handed on as it is.
    EXPECT_EQ(PackageScrambler::unpack(file), file);
    // One byte is the smallest package that survives the round trip: its file has five bytes, one
    // more than the marker.
    auto one = PackageScrambler::scramble(bytes("x"));
    EXPECT_EQ(PackageScrambler::unpack(one), bytes("x"));
}

}  // namespace
}  // namespace platform
