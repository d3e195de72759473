/*
 * Examines a store's path with plain file calls, before any database connection is involved.
 * check() goes from stat() to either the tests for an existing file or the making of a missing
 * folder, then tests the folder, and creates a missing file last. Its first problem ends the work
 * and is returned as text that completes a sentence about the store. The other functions each
 * answer one question by reading a few bytes or asking about a lock, and share no state.
 */
#include "platform/storage/StorePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/io/BoundedFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The log file's header; its salts and checksum make the frames behind it valid.
constexpr std::size_t LOG_HEADER_SIZE = 32;
// SQLite's lock bytes: the pending byte and the range readers share, at 1 GiB into the file.
constexpr off_t LOCK_FIRST = 0x40000000;
// The pending byte, the reserved byte after it and 510 shared bytes make 1 + 1 + 510 = 512, so the
// probe covers bytes 1073741824 to 1073742335.
constexpr off_t LOCK_LENGTH = 512;

// AT_EACCESS tests with the effective user and group, the ones a later open() is judged by; plain
// access() would use the real ones. On false, errno holds the reason, which the callers put into
// their messages.
bool allows(const std::string& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// Returns why an existing file cannot serve as a store, or an empty string. `mode` comes from
// stat(), which follows links, so a link to a regular file is accepted.
std::string checkExisting(const std::string& path, unsigned mode, bool readOnly) {
    if (!S_ISREG(mode)) {
        return std::string("it is ") + BoundedFile::kindOf(mode) + ", not a store file";
    }
    if (readOnly ? !allows(path, R_OK) : !allows(path, R_OK | W_OK)) {
        return std::string(readOnly ? "it cannot be read (" : "it cannot be read and written (") +
               std::strerror(errno) + ")";
    }
    return "";
}

std::string makeFolder(const fs::path& folder) {
    std::error_code ec;
    // A bare file name has no folder part and needs none made. A folder that already exists is not
    // an error either.
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
    }
    return ec ? "its folder " + folder.string() + " cannot be made (" + ec.message() + ")" : "";
}

// A store file made here is private from its first byte: it holds an e-mail address and weights.
std::string makeFile(const std::string& path) {
    // O_EXCL leaves a file that appeared in the meantime untouched, and EEXIST then counts as
    // success because a file is there.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno != EEXIST) {
        return std::string("it cannot be made (") + std::strerror(errno) + ")";
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return "";
}

}  // namespace

StorePlace::Check StorePlace::check(const std::string& path, int applicationId, bool readOnly) {
    Check result;
    struct stat info {};
    fs::path folder = fs::path(path).parent_path();
    std::string folderText = folder.empty() ? "." : folder.string();
    // errno from this call is read in the branch below, so no other call may come between them.
    result.existed = ::stat(path.c_str(), &info) == 0;
    if (result.existed) {
        result.problem = checkExisting(path, info.st_mode, readOnly);
        if (!result.problem.empty()) {
            return result;
        }
        result.kind = kindOfFile(path, applicationId);
    } else {
        struct stat link {};
        // Only ENOENT means that nothing is there. Other errors, such as a folder that may not be
        // searched, say nothing about whether a store exists, so nothing is created after them.
        if (errno != ENOENT) {
            // stat() found no target, yet lstat() sees an entry: the link itself exists and points
            // nowhere.
            result.problem = std::string("it cannot be reached (") + std::strerror(errno) + ")";
        } else if (::lstat(path.c_str(), &link) == 0) {
            result.problem = "it is a symbolic link to nothing";
        } else if (readOnly) {
            result.problem = "there is no store there";
        } else {
            result.problem = makeFolder(folder);
        }
        if (!result.problem.empty()) {
            return result;
        }
    }
    // Creating a file in a folder needs both write and search permission. This runs before
    // makeFile(), so a refused folder gets no empty store file, and it applies to existing stores
    // as well.
    if (!readOnly && !allows(folderText, W_OK | X_OK)) {
        result.problem = "its folder " + folderText +
                         " does not let the store's log be written next to it (" + std::strerror(errno) + ")";
    } else if (!readOnly && !result.existed) {
        result.problem = makeFile(path);
    }
    return result;
}

StorePlace::FileKind StorePlace::kindOfFile(const std::string& path, int applicationId) {
    // The header: a 16-byte magic text, and the application id at offset 68, big-endian.
    static const char MAGIC[] = "SQLite format 3";
    // 72 bytes reach just past the application id: offset 68 plus 4.
    unsigned char header[72] = {};
    // O_NONBLOCK keeps the open from hanging on a named pipe. A file that cannot be opened or read
    // gives -1 and ends as NOT_SQLITE, not as EMPTY.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ssize_t got = fd < 0 ? -1 : pread(fd, header, sizeof header, 0);
    if (fd >= 0) {
        ::close(fd);
    }
    if (got == 0) {
        return FileKind::EMPTY;
    }
    // The magic is 15 characters and its closing NUL, which sizeof counts, so 16 bytes are
    // compared.
    if (got < 16 || std::memcmp(header, MAGIC, sizeof MAGIC) != 0) {
        return FileKind::NOT_SQLITE;
    }
    if (got < static_cast<ssize_t>(sizeof header)) {
        return FileKind::SQLITE;  // cut short: SQLite will tell what is wrong
    }
    // The bytes are widened before shifting, since a high byte of 0x80 or more would overflow a
    // signed int. Bytes 54 6F 72 6E give 0x546F726E.
    std::uint32_t id = (std::uint32_t(header[68]) << 24) | (std::uint32_t(header[69]) << 16) |
                       (std::uint32_t(header[70]) << 8) | std::uint32_t(header[71]);
    if (id == 0) {
        return FileKind::SQLITE;
    }
    return id == static_cast<std::uint32_t>(applicationId) ? FileKind::OURS : FileKind::OTHER_PROGRAM;
}

// weakly_canonical() resolves links in the part of a path that exists and tidies the rest, so the
// two can be compared before the file is made: "/a/./b/store.db" equals "/a/b/store.db". A path
// that cannot be resolved counts as a different place.
bool StorePlace::isSamePlace(const std::string& path, const std::string& ownPath) {
    std::error_code ec;
    fs::path given = fs::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    fs::path own = fs::weakly_canonical(ownPath, ec);
    return !ec && given == own;
}

// In doubt the answer is false: a log that exists but cannot be opened or read may still hold
// changes. A log of 0 or 31 bytes is spent, while one of 32 bytes or more is judged by its header.
bool StorePlace::logIsSpent(const std::string& path) {
    int fd = ::open((path + "-wal").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT;
    }
    unsigned char header[LOG_HEADER_SIZE] = {};
    ssize_t got = pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (got >= 0 && got < static_cast<ssize_t>(sizeof header)) {
        return true;
    }
    return got == static_cast<ssize_t>(sizeof header) &&
           std::all_of(std::begin(header), std::end(header), [](unsigned char byte) { return byte == 0; });
}

// F_GETLK takes no lock; it only reports one that would conflict. Locks of the calling process are
// not seen. Closing any descriptor of a file drops all such locks this process has on it, so call
// this only while the store is not open here.
bool StorePlace::lockedByAnotherProcess(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock probe {};
    // Asking as a writer makes shared read locks conflict too, so a process that is only reading
    // is also found.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = LOCK_FIRST;
    probe.l_len = LOCK_LENGTH;
    bool locked = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

}  // namespace platform
