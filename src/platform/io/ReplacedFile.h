#pragma once

#include <string>

namespace platform {

// Writes a small file whole: the text goes into a fresh file beside the target, which is then
// renamed over it, so that a crash while writing never leaves half a file. The fresh file is made
// exclusively under a unique name (mkstemp), so nothing already lying beside the target, a
// symbolic link or a FIFO, is followed or opened. The target's folder is made when missing.
class ReplacedFile {
public:
    // False, with the target as it was, when the file cannot be written.
    static bool write(const std::string& path, const std::string& text);
};

}  // namespace platform
