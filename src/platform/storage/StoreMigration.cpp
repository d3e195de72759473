/*
 * Moves the values of chosen keys out of the entries table and into the rows of their own tables,
 * all in one transaction. run() drives it: copyFile() first makes a full copy of a store on disk,
 * then the tables are created, moveKey() empties one key after another, and the schema version is
 * set by the statement that also commits. A record that fits no row is counted in Outcome, and
 * that count decides whether the copy is kept or removed. Up to the commit a failure rolls the
 * database back and leaves Outcome::ok false.
 */
#include "platform/storage/StoreMigration.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/debug/DebugOutput.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/WholeWrite.h"
#include "platform/storage/RecordTable.h"
#include "platform/storage/StoreConnection.h"

namespace platform {

namespace {

// SQLite's name for a database without a file. There is nothing on disk to copy, rename or remove
// for it, so the file steps are skipped.
constexpr const char* IN_MEMORY = ":memory:";

void report(const std::string& path, const std::string& line) {
    DebugOutput::writeLine("KeyValueStore: " + path + ": " + line);
}

// Reads `key`'s JSON text from the entries table; nullopt when the key is absent.
std::optional<std::string> entryText(sqlite3* db, const std::string& key) {
    sqlite3_stmt* select = nullptr;
    std::optional<std::string> text;
    if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1;", -1, &select, nullptr) ==
        SQLITE_OK) {
        // SQLITE_STATIC makes SQLite use the key's bytes without copying them, so `key` has to
        // stay alive and unchanged until the statement is finalized.
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) {
            // The text is fetched before its byte count, because fetching it may convert the value
            // and so change the count. Taking the count rather than stopping at a NUL keeps text
            // with embedded NULs whole.
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            text = std::string(value ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        }
    }
    sqlite3_finalize(select);
    return text;
}

}  // namespace

// For "store.db" the kept copy is "store.db.before-tables" and the working copy
// "store.db.before-tables.moving". Both lie in the store's own folder, so a rename between them
// stays within one folder.
std::string StoreMigration::copyPath(const std::string& path) {
    return path + ".before-tables";
}

std::string StoreMigration::workingCopyPath(const std::string& path) {
    return copyPath(path) + ".moving";
}

void StoreMigration::removeStaleCopy(const std::string& path) {
    std::error_code ec;
    // remove() gives false both for a missing file and for an error, so a line is reported only
    // when a copy was really deleted.
    if (path != IN_MEMORY && std::filesystem::remove(workingCopyPath(path), ec)) {
        report(path,
               "removed the copy " + workingCopyPath(path) + " left by a move that was not seen to its end");
    }
}

// The rename must reach the disk before the commit does: a store moved into its tables without
// the kept copy under its lasting name would have the copy taken for a stale one next time.
bool StoreMigration::keepCopy(const std::string& path, std::string& error) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::rename(workingCopyPath(path).c_str(), copyPath(path).c_str()) != 0) {
        error = "cannot keep the copy at " + copyPath(path) + ": " + std::strerror(errno);
        return false;
    }
    // A rename is durable only once the folder that holds the name is synced, hence the fsync on
    // the folder and not on the file. A bare name such as "store.db" has no folder part, and "."
    // is opened instead.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dir >= 0 && fsync(dir) == 0;
    if (dir >= 0) {
        ::close(dir);
    }
    if (!synced) {
        error = "cannot write the copy's name " + copyPath(path) + " to disk: " + std::strerror(errno);
    }
    return synced;
}

// The copy is taken of the database file alone, so every change in the log is first put into it.
// It is written under a temporary name and renamed once it is whole and on disk.
bool StoreMigration::copyFile(sqlite3* db, const std::string& path, std::string& error) {
    int logFrames = -1;
    int checkpointed = -1;
    // Equal counts mean that every frame of the log is now in the database file. With 12 frames
    // and 9 checkpointed the copy would lack changes, so the move stops here. A database without a
    // write-ahead log reports -1 for both and passes.
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed) !=
            SQLITE_OK ||
        logFrames != checkpointed) {
        error = std::string("cannot bring the log into the file: ") + sqlite3_errmsg(db);
        return false;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    std::vector<char> bytes(ec ? 0 : size);
    int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A short read counts as a failure, so a file that shrinks after its size was taken is not
    // copied in part.
    bool read =
        !ec && in >= 0 && pread(in, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    if (in >= 0) {
        ::close(in);
    }
    std::string partial = workingCopyPath(path) + ".partial";
    // O_TRUNC reuses a partial file left by an earlier attempt, and O_NOFOLLOW refuses to write
    // through a symbolic link of that name. Mode 0600 keeps a newly made copy readable by its
    // owner alone.
    int out =
        read ? ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    bool written = out >= 0 && WholeWrite::to(out, bytes.data(), bytes.size()) && fsync(out) == 0;
    if (out >= 0) {
        // close() stands first so that it runs even after a failed write. Its own error counts
        // too, since a write error may surface only there.
        written = ::close(out) == 0 && written;
    }
    // The rename replaces a working copy from an earlier attempt in one step, so the working name
    // refers to a whole copy and not to one half written.
    if (!written || ::rename(partial.c_str(), workingCopyPath(path).c_str()) != 0) {
        error = "cannot copy the store to " + workingCopyPath(path) + ": " + std::strerror(errno);
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

// Appends the records of one key's list to `table` and then deletes the key from the entries. An
// absent key is a success with nothing to do. False means that the transaction has to be rolled
// back, as some rows may already be in. Skipped records do not fail the move.
bool StoreMigration::moveKey(sqlite3* db, const std::string& path, RecordTable& table, Outcome& outcome) {
    const std::string& key = table.layout().key;
    auto text = entryText(db, key);
    if (!text) {
        return true;
    }
    std::string why;
    auto list = BoundedJson::parse(*text, why);
    if (!list || !list->is_array()) {
        // A value that is no list counts as one skipped item however much it holds, which is
        // enough to make run() keep the copy of a store on disk.
        ++outcome.skipped;
        report(path, "the value of " + key + " is not a list (" +
                         (list ? "a " + std::string(list->type_name()) : why) + "); it is not moved");
    } else {
        std::size_t position = 0;
        for (const auto& record : *list) {
            // Positions in the report count from 1. Of five records where the third does not fit,
            // "record 3" is reported, and `moved` grows by 4 and `skipped` by 1.
            ++position;
            std::string misfit = table.misfit(record);
            if (!misfit.empty()) {
                ++outcome.skipped;
                report(path, "record " + std::to_string(position) + " of " + key + " is skipped: " + misfit);
                continue;
            }
            if (!table.appendUnlocked(record)) {
                outcome.message = table.lastError();
                return false;
            }
            ++outcome.moved;
        }
    }
    StoreConnection::Failure failure;
    // exec() takes plain SQL with no bound values, so the key is quoted here: %Q adds the quotes
    // and doubles those inside, turning it's into 'it''s'. The result belongs to SQLite's
    // allocator and is released with sqlite3_free().
    char* quotedKey = sqlite3_mprintf("%Q", key.c_str());
    bool removed =
        StoreConnection::exec(db, std::string("DELETE FROM entries WHERE key = ") + quotedKey + ";", failure);
    sqlite3_free(quotedKey);
    if (!removed) {
        outcome.message = failure.message;
    }
    return removed;
}

StoreMigration::Outcome StoreMigration::run(sqlite3* db, const std::string& path,
                                            const std::map<std::string, std::unique_ptr<RecordTable>>& tables,
                                            int version) {
    Outcome outcome;
    const bool onDisk = path != IN_MEMORY;
    // The copy is made before BEGIN because the checkpoint in copyFile() cannot run inside this
    // connection's own write transaction.
    if (onDisk && !copyFile(db, path, outcome.message)) {
        return outcome;
    }
    std::vector<RecordLayout> layouts;
    for (const auto& [key, table] : tables) {
        layouts.push_back(table->layout());
    }
    StoreConnection::Failure failure;
    // IMMEDIATE takes the write lock at once, so another writer is met here and not halfway
    // through the move. The tables are created inside the transaction, and a rollback removes them
    // again.
    bool ok = StoreConnection::exec(db, "BEGIN IMMEDIATE;", failure) &&
              StoreConnection::exec(db, StoreConnection::tablesSql(layouts), failure);
    if (!ok) {
        outcome.message = failure.message;
    }
    for (auto entry = tables.begin(); ok && entry != tables.end(); ++entry) {
        ok = moveKey(db, path, *entry->second, outcome);
    }
    if (ok && onDisk && outcome.skipped > 0) {
        ok = keepCopy(path, outcome.message);
    }
    // user_version is stored in the database itself and follows the transaction, so the new
    // version and the new rows become visible together or not at all.
    ok = ok &&
         StoreConnection::exec(db, "PRAGMA user_version=" + std::to_string(version) + ";COMMIT;", failure);
    if (!ok) {
        if (outcome.message.empty()) {
            outcome.message = failure.message;
        }
        // The result is ignored: if BEGIN itself failed there is no transaction, and the statement
        // merely returns an error.
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        return outcome;
    }
    outcome.ok = true;
    std::error_code ec;
    // The move is already committed, so failing to delete the copy does not change the outcome;
    // removeStaleCopy() deals with a copy that stays.
    if (onDisk && outcome.skipped == 0) {
        std::filesystem::remove(workingCopyPath(path), ec);
    } else if (onDisk) {
        // Here `message` goes with ok == true: it tells where the copy is and does not signal a
        // failure.
        outcome.message = std::to_string(outcome.skipped) +
                          " records could not be moved; the store as it was is kept at " + copyPath(path);
        report(path, outcome.message);
    }
    return outcome;
}

}  // namespace platform
