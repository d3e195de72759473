/*
 * Converts package files between plain and scrambled form by XOR with a repeatable byte stream.
 * Both scramble and unpack start that stream afresh at the first byte after the marker, which is
 * why one routine serves both directions. The marker itself is left out of the XOR, so isScrambled
 * can recognise a file before anything is decoded.
 */
#include "platform/artwork/PackageScrambler.h"

#include <algorithm>

namespace platform {

namespace {

// The generator works on signed 32-bit values; unsigned arithmetic gives the same bits and
// wraps without undefined behaviour.
std::uint32_t nextState(std::uint32_t state) {
    return static_cast<std::uint32_t>(PackageScrambler::MULTIPLIER) * state +
           static_cast<std::uint32_t>(PackageScrambler::INCREMENT);
}

}  // namespace

bool PackageScrambler::isScrambled(const std::uint8_t* data, std::size_t size) {
    // The null and size tests come first because std::equal reads four bytes without checking that
    // they exist.
    return data != nullptr && size > sizeof(MARKER) && std::equal(MARKER, MARKER + sizeof(MARKER), data);
}

void PackageScrambler::applyKeyStream(std::uint8_t* data, std::size_t size) {
    std::uint32_t state = nextState(static_cast<std::uint32_t>(SEED));
    for (std::size_t i = 0; i < size; ++i) {
        data[i] ^= static_cast<std::uint8_t>(state & 0xFFu);
        state = nextState(state);
    }
}

std::vector<std::uint8_t> PackageScrambler::unpack(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return {};
    }
    if (!isScrambled(data, size)) {
        return std::vector<std::uint8_t>(data, data + size);
    }
    // The stream is applied to a copy, so the caller's bytes stay as they were.
    std::vector<std::uint8_t> package(data + sizeof(MARKER), data + size);
    applyKeyStream(package.data(), package.size());
    return package;
}

std::vector<std::uint8_t> PackageScrambler::scramble(const std::uint8_t* data, std::size_t size) {
    // A null pointer counts as an empty package whatever size says; the copy below then covers no
    // bytes and the result is the marker alone.
    std::size_t body = data != nullptr ? size : 0;
    std::vector<std::uint8_t> file(sizeof(MARKER) + body);
    std::copy(MARKER, MARKER + sizeof(MARKER), file.begin());
    std::copy(data, data + body, file.begin() + sizeof(MARKER));
    applyKeyStream(file.data() + sizeof(MARKER), file.size() - sizeof(MARKER));
    return file;
}

}  // namespace platform
