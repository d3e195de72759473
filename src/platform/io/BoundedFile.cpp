/*
 * Reads a regular file into a string under a size limit and turns each refusal into a message led
 * by the path. read() checks the path, opens it, checks the opened file again, then counts the
 * bytes as they arrive; sizeText() and kindOf() word the messages.
 */
#include "platform/io/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

// Uses a larger unit only when it divides evenly, so no digits are lost: 1048576 gives "1 MiB",
// while 1536 stays "1536 bytes".
std::string BoundedFile::sizeText(std::size_t bytes) {
    constexpr std::size_t KIB = 1024;
    if (bytes >= KIB * KIB && bytes % (KIB * KIB) == 0) {
        return std::to_string(bytes / (KIB * KIB)) + " MiB";
    }
    if (bytes >= KIB && bytes % KIB == 0) {
        return std::to_string(bytes / KIB) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

const char* BoundedFile::kindOf(unsigned mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return "a file";
}

bool BoundedFile::read(const std::string& path, std::size_t maxBytes, std::string& content,
                       std::string& error) {
    // Emptied first, so the early failures leave no old content behind.
    content.clear();
    auto failWith = [&](const std::string& why) {
        error = path + " " + why;
        return false;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return failWith(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return failWith(std::string("is ") + kindOf(info.st_mode) + ", not a file");
    }
    // Non-blocking, so that a pipe put in the file's place after the check cannot hold the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failWith(std::string("cannot be read: ") + std::strerror(errno));
    }
    // Looks at the descriptor itself, since the path may name another file by now.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failWith("is not a file");
    }
    const std::string tooLarge = "is larger than " + sizeText(maxBytes);
    // Refuses by the reported size before reading anything.
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return failWith(tooLarge);
    }
    // The file may still grow while it is read: one byte past the limit is enough to tell.
    char buffer[65536];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Kept because close() may change errno.
            int reason = errno;
            ::close(fd);
            content.clear();
            return failWith(std::string("cannot be read: ") + std::strerror(reason));
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
        // Exactly maxBytes is accepted; one more byte is refused.
        if (content.size() > maxBytes) {
            ::close(fd);
            content.clear();
            return failWith(tooLarge);
        }
    }
    ::close(fd);
    return true;
}

}  // namespace platform
