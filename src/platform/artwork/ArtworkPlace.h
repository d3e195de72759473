#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Where a value of a package document lies, as a JSON pointer: a path, or a key or an index (or
// two) under one. The text is made only when an error is reported, so reading a valid package
// builds no path per value. A place refers to its path: it lives no longer than the path.
struct ArtworkPlace {
    ArtworkPlace(const std::string& at) : path(at) {}  // NOLINT: a path is a place
    ArtworkPlace(const std::string& at, const char* name) : path(at), key(name) {}
    ArtworkPlace(const std::string& at, std::size_t position) : path(at), index(position) {}
    ArtworkPlace(const std::string& at, std::size_t position, std::size_t inner)
        : path(at), index(position), innerIndex(inner) {}

    std::string text() const;

    // The pointer of a key or an index under `path` ("~" and "/" in keys escaped).
    static std::string child(const std::string& path, const std::string& key);
    static std::string child(const std::string& path, std::size_t index);

    static constexpr std::size_t NONE = std::size_t(-1);
    const std::string& path;
    const char* key = nullptr;
    std::size_t index = NONE;
    std::size_t innerIndex = NONE;
};

}  // namespace platform
