/*
 * Sorts SQLite result codes into damage, missing permission and a busy database, and renames a
 * damaged store together with its companion files so that a new one can take its path.
 */
#include "platform/storage/StoreRecovery.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string timestampForName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

bool StoreRecovery::isDamage(int code) {
    int primary = code & 0xff;
    // The short read is compared with the whole code: its low byte, 522 & 0xff = 10, is the
    // general I/O error, which also covers failures that are not damage.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ ||
           primary == SQLITE_FORMAT;
}

bool StoreRecovery::isPermission(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_READONLY ||
           primary == SQLITE_AUTH;
}

bool StoreRecovery::isBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool StoreRecovery::moveAside(const std::string& path, std::string& asidePath, std::string& error) {
    std::string base = path + ".damaged-" + timestampForName();
    asidePath = base;
    // A second store put aside within the same second gets "-2", the next "-3", so an earlier one
    // is not overwritten.
    for (int n = 2; fs::exists(asidePath); ++n) {
        asidePath = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    // The database goes first: if it cannot be moved, its companions stay beside it and the store
    // remains together.
    fs::rename(path, asidePath, ec);
    if (ec) {
        error = "cannot move the damaged store aside: " + ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix)) {
            fs::rename(path + suffix, asidePath + suffix, ec);
        }
    }
    return true;
}

}  // namespace platform
