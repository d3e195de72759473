/*
 * Writes a temporary file next to the target and renames it only once both the write and the close
 * have succeeded.
 */
#include "platform/io/ReplacedFile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/io/WholeWrite.h"

namespace platform {

namespace fs = std::filesystem;

bool ReplacedFile::write(const std::string& path, const std::string& text) {
    std::error_code error;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
    }
    std::string temporary = target.string() + ".XXXXXX";
    // Replaces the X's in place, so `temporary` then holds the real name.
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    bool written = WholeWrite::to(fd, text.data(), text.size());
    // close() stands first so the descriptor is released even after a failed write.
    written = close(fd) == 0 && written;
    if (written) {
        fs::rename(temporary, target, error);
    }
    if (!written || error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace platform
