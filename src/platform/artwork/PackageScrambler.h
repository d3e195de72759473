#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The scrambled form of a package file: the 4-byte marker 0F 0E 0D 0E, then the package XORed
// with a key stream. The stream comes from a linear congruential generator on 32-bit integers
// (state = MULTIPLIER × state + INCREMENT, wrapping); the first state is the one after SEED, each
// byte is XORed with the low 8 bits of the current state, and then the state advances.
//
// This keeps packages from being read as plain text; it is not protection (the low 8 bits of such
// a generator repeat every 256 bytes). A file without the marker, or one of 4 bytes or fewer, is
// a plain package and is used unchanged.
class PackageScrambler {
public:
    static constexpr std::uint8_t MARKER[4] = {0x0F, 0x0E, 0x0D, 0x0E};
    static constexpr std::int32_t SEED = 0x5A3C96E1;
    static constexpr std::int32_t MULTIPLIER = 1664525;
    static constexpr std::int32_t INCREMENT = 1013904223;

    // Whether a file is in the scrambled form (longer than 4 bytes and starting with the marker).
    static bool isScrambled(const std::uint8_t* data, std::size_t size);
    static bool isScrambled(const std::vector<std::uint8_t>& file) {
        return isScrambled(file.data(), file.size());
    }
    // The package inside a file: descrambled without the marker, or the file as it is.
    static std::vector<std::uint8_t> unpack(const std::uint8_t* data, std::size_t size);
    static std::vector<std::uint8_t> unpack(const std::vector<std::uint8_t>& file) {
        return unpack(file.data(), file.size());
    }
    // The scrambled file of a package: the marker followed by the XORed bytes.
    static std::vector<std::uint8_t> scramble(const std::uint8_t* data, std::size_t size);
    static std::vector<std::uint8_t> scramble(const std::vector<std::uint8_t>& package) {
        return scramble(package.data(), package.size());
    }
    // XORs bytes with the key stream in place (the same operation scrambles and descrambles).
    static void applyKeyStream(std::uint8_t* data, std::size_t size);
};

}  // namespace platform
