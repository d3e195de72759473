#include "platform/io/ReplacedFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += std::size_t(wrote);
    }
    return true;
}

}  // namespace

bool ReplacedFile::write(const std::string& path, const std::string& text) {
    std::error_code error;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
    }
    std::string temporary = target.string() + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    bool written = writeAll(fd, text);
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
