#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Reads a whole file the program was pointed at, refusing what is not a plain file (a folder, a
// pipe, a device) or is larger than a limit, so that a mistaken path can neither block the
// program nor fill its memory. A pipe or a device is refused without being opened.
class BoundedFile {
public:
    // The content of the regular file at `path`, at most `maxBytes` long. False with `error`
    // saying why, led by the path: "X is a folder, not a file", "X is larger than 1 MiB",
    // "X cannot be read: <reason>".
    static bool read(const std::string& path, std::size_t maxBytes, std::string& content, std::string& error);

    // A size as a reader expects it: "4 MiB", "512 KiB", "100 bytes".
    static std::string sizeText(std::size_t bytes);
    // What kind of file a mode is, for messages: "a folder", "a pipe", "a device", "a socket".
    static const char* kindOf(unsigned mode);
};

}  // namespace platform
