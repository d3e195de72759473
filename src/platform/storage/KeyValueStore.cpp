#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/debug/DebugOutput.h"
#include "platform/io/BoundedFile.h"
#include "platform/io/BoundedJson.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* IN_MEMORY = ":memory:";
// Marks the file as ours for anyone who inspects it ("Torn").
constexpr int APPLICATION_ID = 0x546F726E;
constexpr int SCHEMA_VERSION = 1;
// How long a second process waits for the lock before it is told the store is in use.
constexpr int BUSY_TIMEOUT_MS = 1000;

// SQLite settings, chosen with bench/StoreBench.cpp (see docs/store.md):
// - WAL with synchronous=FULL: a commit appends the changed pages to the log and syncs it once,
//   which is durable and atomic.
// - locking_mode=EXCLUSIVE: the file stays locked while the store is open, so a second process
//   cannot write to it, and no shared-memory index has to be kept.
// - journal_size_limit above the checkpoint size (1000 pages of 4 KiB), and the log kept when
//   the store closes: after a checkpoint the log is rewritten from its start without being
//   shrunk or deleted, so commits overwrite blocks the file already has. A log that grows on
//   every commit costs the file system a metadata update per sync, which made a commit about
//   twice as slow as a plain write and sync.
constexpr const char* SETUP_SQL =
    "PRAGMA locking_mode=EXCLUSIVE;"
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "PRAGMA wal_autocheckpoint=1000;"
    "PRAGMA journal_size_limit=8388608;";
constexpr int64_t LOG_SIZE_LIMIT = 8388608;
// The log file's header; its salts and checksum make the frames behind it valid.
constexpr size_t WAL_HEADER_SIZE = 32;

constexpr const char* SCHEMA_SQL =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value TEXT NOT NULL"
    ") WITHOUT ROWID;";

std::string timestampForName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Codes that mean the file's content is broken. A file that cannot be opened, read or written for
// want of permission is never taken for damage: it is refused and left alone.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ ||
           primary == SQLITE_FORMAT;
}

bool isPermission(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_READONLY ||
           primary == SQLITE_AUTH;
}

bool isBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failure while opening, with SQLite's code so that the caller can tell damage from a lock.
struct OpenFailure {
    int code = SQLITE_OK;
    std::string message;
    bool foreign = false;  // a sound database, but not a store of ours
};

bool exec(sqlite3* db, const char* sql, OpenFailure& failure) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc == SQLITE_OK) {
        return true;
    }
    failure.code = sqlite3_extended_errcode(db);
    failure.message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    return false;
}

// Reads one value of a query as text; false (with `failure`) when the statement fails.
bool queryText(sqlite3* db, const char* sql, std::string& value, OpenFailure& failure) {
    sqlite3_stmt* statement = nullptr;
    value.clear();
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            value = text ? text : "";
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        failure.code = sqlite3_extended_errcode(db);
        failure.message = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_OK || rc == SQLITE_DONE;
}

// Looks at the open file without writing to it: it must be sound (quick_check) and be a store of
// ours or a database with nothing in it. `empty` tells which. A database of another program is
// refused before anything could change it: the log mode and the schema are set only afterwards.
bool inspect(sqlite3* db, bool& empty, OpenFailure& failure) {
    if (!exec(db, "PRAGMA locking_mode=EXCLUSIVE;", failure) || !exec(db, "BEGIN;", failure)) {
        return false;
    }
    std::string verdict, applicationId, foreignObjects, columns;
    bool read =
        queryText(db, "PRAGMA quick_check;", verdict, failure) &&
        queryText(db, "PRAGMA application_id;", applicationId, failure) &&
        queryText(db,
                  "SELECT count(*) FROM sqlite_schema WHERE substr(name, 1, 7) != 'sqlite_' "
                  "AND NOT (type = 'table' AND name = 'entries');",
                  foreignObjects, failure) &&
        queryText(db, "SELECT group_concat(name || ' ' || type, ',') FROM pragma_table_info('entries');",
                  columns, failure);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    if (!read) {
        return false;
    }
    if (verdict != "ok") {
        failure.code = SQLITE_CORRUPT;
        failure.message = "integrity check: " + verdict;
        return false;
    }
    auto foreign = [&](const std::string& why) {
        failure.code = SQLITE_NOTADB;
        failure.foreign = true;
        failure.message = why;
        return false;
    };
    if (applicationId != "0" && applicationId != std::to_string(APPLICATION_ID)) {
        return foreign("it is a database of another program (application id " + applicationId + ")");
    }
    if (foreignObjects != "0" || (!columns.empty() && columns != "key TEXT,value TEXT")) {
        return foreign("it is a database with tables that are not a Tornevik store's");
    }
    empty = columns.empty();
    return true;
}

// Sets up the log and, in an empty database, the schema. Runs in an exclusive transaction,
// which also takes the lock held for the session.
bool prepare(sqlite3* db, bool empty, OpenFailure& failure) {
    if (!exec(db, SETUP_SQL, failure) || !exec(db, "BEGIN EXCLUSIVE;", failure)) {
        return false;
    }
    if (empty) {
        std::string setup = std::string(SCHEMA_SQL) +
                            "PRAGMA application_id=" + std::to_string(APPLICATION_ID) +
                            ";PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + ";";
        if (!exec(db, setup.c_str(), failure)) {
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return exec(db, "COMMIT;", failure);
}

// Moves the store file and its companions aside under one dated name. The companions go too:
// a stale log left next to a fresh database would be replayed into it.
bool moveAside(const std::string& path, std::string& asidePath, std::string& error) {
    std::string base = path + ".damaged-" + timestampForName();
    asidePath = base;
    for (int n = 2; fs::exists(asidePath); ++n) {
        asidePath = base + "-" + std::to_string(n);
    }
    std::error_code ec;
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

sqlite3* openConnection(const std::string& path, bool& empty, OpenFailure& failure) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        failure.code = db ? sqlite3_extended_errcode(db) : rc;
        failure.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    int persistLog = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);
    // Until the file is known to be ours, closing it must not checkpoint another program's log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure.code = SQLITE_READONLY;
        failure.message = "the file can only be read";
        sqlite3_close(db);
        return nullptr;
    }
    if (!inspect(db, empty, failure) || !prepare(db, empty, failure)) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
}

// What the first bytes of an existing file say it is, read before SQLite is let near it.
enum class FileKind {
    EMPTY,          // no bytes: a store whose making was cut short, or a file made to hold one
    NOT_SQLITE,     // not an SQLite database at all
    OURS,           // an SQLite database that carries our application id
    SQLITE,         // an SQLite database without an application id
    OTHER_PROGRAM,  // an SQLite database that carries another program's application id
};

FileKind kindOfFile(const std::string& path) {
    // The header: a 16-byte magic text, and the application id at offset 68, big-endian.
    static const char MAGIC[] = "SQLite format 3";
    unsigned char header[72] = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ssize_t got = fd < 0 ? -1 : pread(fd, header, sizeof header, 0);
    if (fd >= 0) {
        ::close(fd);
    }
    if (got == 0) {
        return FileKind::EMPTY;
    }
    if (got < 16 || std::memcmp(header, MAGIC, sizeof MAGIC) != 0) {
        return FileKind::NOT_SQLITE;
    }
    if (got < static_cast<ssize_t>(sizeof header)) {
        return FileKind::SQLITE;  // cut short: SQLite will tell what is wrong
    }
    std::uint32_t id = (std::uint32_t(header[68]) << 24) | (std::uint32_t(header[69]) << 16) |
                       (std::uint32_t(header[70]) << 8) | std::uint32_t(header[71]);
    if (id == 0) {
        return FileKind::SQLITE;
    }
    return id == APPLICATION_ID ? FileKind::OURS : FileKind::OTHER_PROGRAM;
}

bool isDefaultPlace(const std::string& path) {
    std::error_code ec;
    fs::path given = fs::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    fs::path ownPlace = fs::weakly_canonical(KeyValueStore::defaultPath(fs::path(path).stem().string()), ec);
    return !ec && given == ownPlace;
}

bool allows(const std::string& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// Checks that `path` can hold the store: a regular file that may be read and written, or no file
// yet (its folders are then made), in a folder where the log may be kept next to it. Returns
// what is wrong, or "" with `existed` and `kind` set.
std::string checkPlace(const std::string& path, bool& existed, FileKind& kind) {
    struct stat info {};
    fs::path folder = fs::path(path).parent_path();
    std::string folderText = folder.empty() ? "." : folder.string();
    existed = ::stat(path.c_str(), &info) == 0;
    if (existed) {
        if (!S_ISREG(info.st_mode)) {
            return std::string("it is ") + BoundedFile::kindOf(info.st_mode) + ", not a store file";
        }
        if (!allows(path, R_OK | W_OK)) {
            return std::string("it cannot be read and written (") + std::strerror(errno) + ")";
        }
        kind = kindOfFile(path);
    } else {
        if (errno != ENOENT) {
            return std::string("it cannot be reached (") + std::strerror(errno) + ")";
        }
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0) {
            return "it is a symbolic link to nothing";
        }
        std::error_code ec;
        if (!folder.empty()) {
            fs::create_directories(folder, ec);
        }
        if (ec) {
            return "its folder " + folderText + " cannot be made (" + ec.message() + ")";
        }
        kind = FileKind::EMPTY;
    }
    if (!allows(folderText, W_OK | X_OK)) {
        return "its folder " + folderText + " does not let the store's log be written next to it (" +
               std::strerror(errno) + ")";
    }
    return "";
}

KeyValueStore::OpenResult refused(const std::string& path, const std::string& why) {
    KeyValueStore::OpenResult result;
    result.status = KeyValueStore::OpenStatus::REFUSED;
    result.message = "cannot use " + path + " as the store: " + why + "; it was left as it is";
    return result;
}

}  // namespace

std::string KeyValueStore::defaultPath(const std::string& name) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "tornevik" / (name + ".db")).string();
}

KeyValueStore::OpenResult KeyValueStore::openInMemory() {
    OpenResult result;
    OpenFailure failure;
    bool empty = true;
    sqlite3* db = openConnection(IN_MEMORY, empty, failure);
    if (!db) {
        result.message = "cannot make an in-memory store: " + failure.message;
        return result;
    }
    result.store.reset(new KeyValueStore(db, IN_MEMORY));
    result.status = OpenStatus::CREATED;
    if (!result.store->prepareStatements()) {
        result.message = result.store->lastError();
        result.store.reset();
        result.status = OpenStatus::FAILED;
    }
    return result;
}

KeyValueStore::OpenResult KeyValueStore::open(const std::string& path) {
    if (path.empty()) {
        // SQLite would quietly make a temporary database that vanishes on close.
        OpenResult result;
        result.status = OpenStatus::REFUSED;
        result.message = "no store file was given";
        return result;
    }
    bool existed = false;
    FileKind kind = FileKind::EMPTY;
    std::string problem = checkPlace(path, existed, kind);
    if (!problem.empty()) {
        return refused(path, problem);
    }
    // A damaged file is moved aside only when it is recognisably ours: it carries our id, or it
    // sits in the app's own place, where nothing else belongs.
    bool ours = kind == FileKind::OURS || isDefaultPlace(path);
    if (kind == FileKind::OTHER_PROGRAM) {
        return refused(path, "it is a database of another program");
    }
    if (kind == FileKind::NOT_SQLITE && !ours) {
        return refused(path, "it is not a Tornevik store (not an SQLite database)");
    }

    OpenResult result;
    OpenFailure failure;
    bool empty = true;
    sqlite3* db = nullptr;
    if (kind == FileKind::NOT_SQLITE) {
        failure.code = SQLITE_NOTADB;
        failure.message = "it is not an SQLite database";
    } else {
        db = openConnection(path, empty, failure);
    }
    if (!db && isBusy(failure.code)) {
        result.status = OpenStatus::IN_USE;
        result.message = "the store " + path + " is in use by another running instance";
        return result;
    }
    if (!db && failure.foreign) {
        return refused(path, failure.message);
    }
    if (!db && isPermission(failure.code)) {
        return refused(path, "it cannot be opened for reading and writing (" + failure.message + ")");
    }
    if (!db && existed && isDamage(failure.code)) {
        if (!ours) {
            return refused(path, "it is damaged (" + failure.message +
                                     ") and not recognisably a Tornevik store, so it is not moved aside");
        }
        std::string error;
        if (!moveAside(path, result.movedAsidePath, error)) {
            result.status = OpenStatus::FAILED;
            result.message = "the store " + path + " cannot be read (" + failure.message + ") and " + error;
            DebugOutput::writeLine("KeyValueStore: " + result.message);
            return result;
        }
        result.status = OpenStatus::RECOVERED;
        result.message = "the store " + path + " could not be read (" + failure.message +
                         "); it was moved to " + result.movedAsidePath + " and an empty store was started";
        DebugOutput::writeLine("KeyValueStore: " + result.message);
        failure = OpenFailure();
        db = openConnection(path, empty, failure);
    }
    if (!db) {
        result.status = isBusy(failure.code) ? OpenStatus::IN_USE : OpenStatus::FAILED;
        result.message = "cannot open the store " + path + ": " + failure.message;
        return result;
    }
    if (result.status != OpenStatus::RECOVERED) {
        result.status = empty ? OpenStatus::CREATED : OpenStatus::OPENED;
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, path));
    if (!store->prepareStatements() || !store->loadAll()) {
        result.status = OpenStatus::FAILED;
        result.message = "cannot read the store " + path + ": " + store->lastError();
        return result;
    }
    result.store = std::move(store);
    return result;
}

KeyValueStore::KeyValueStore(sqlite3* db, std::string path) : _db(db), _path(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    if (hasPendingChanges()) {
        flush();
    }
    keepLogForNextSession();
    finalizeStatements();
    sqlite3_close(_db);
}

// SQLite checkpoints the log when the store closes and, with a size limit set, then cuts it to
// zero bytes, so that the next session grows it again commit by commit. To keep the file for
// reuse it must be made safe first: its pages are already in the database after a complete
// checkpoint, and blanking its header makes every frame in it invalid, so it can never be
// replayed into another copy of the database (an older backup put back in its place). Only then
// is the limit lifted for the close; on any doubt SQLite's own truncation is left to happen.
void KeyValueStore::keepLogForNextSession() {
    if (_path == IN_MEMORY) {
        return;
    }
    int logFrames = -1;
    int checkpointed = -1;
    int rc = sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
    if (rc != SQLITE_OK || logFrames < 0 || logFrames != checkpointed) {
        return;
    }
    std::string logPath = _path + "-wal";
    std::error_code ec;
    auto logSize = fs::file_size(logPath, ec);
    if (ec || logSize > static_cast<std::uintmax_t>(LOG_SIZE_LIMIT)) {
        return;
    }
    // The store still holds its lock here, so no other process can be using the log.
    int fd = ::open(logPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const char blank[WAL_HEADER_SIZE] = {};
    bool blanked =
        pwrite(fd, blank, sizeof blank, 0) == static_cast<ssize_t>(sizeof blank) && fdatasync(fd) == 0;
    ::close(fd);
    if (blanked) {
        sqlite3_exec(_db, "PRAGMA journal_size_limit=-1;", nullptr, nullptr, nullptr);
    }
}

bool KeyValueStore::prepareStatements() {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&_upsert, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2);"},
        {&_delete, "DELETE FROM entries WHERE key = ?1;"},
        {&_deleteAll, "DELETE FROM entries;"},
        {&_begin, "BEGIN IMMEDIATE;"},
        {&_commit, "COMMIT;"},
        {&_rollback, "ROLLBACK;"},
    };
    for (const Entry& entry : entries) {
        if (sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr) !=
            SQLITE_OK) {
            _lastError = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

void KeyValueStore::finalizeStatements() {
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_deleteAll, &_begin, &_commit, &_rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

bool KeyValueStore::loadAll() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM entries;", -1, &select, nullptr) != SQLITE_OK) {
        _lastError = sqlite3_errmsg(_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        sqlite3_column_bytes(select, 0));
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        std::string why;
        auto value =
            BoundedJson::parse(std::string_view(text ? text : "", sqlite3_column_bytes(select, 1)), why);
        if (!value) {
            // The row stays in the file untouched until the key is written again.
            DebugOutput::writeLine("KeyValueStore: the value of \"" + key + "\" in " + _path + " " + why +
                                   "; it reads as absent");
            continue;
        }
        if (!value->is_null()) {
            _values[key] = std::move(*value);
        }
    }
    if (rc != SQLITE_DONE) {
        _lastError = sqlite3_errmsg(_db);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

std::optional<nlohmann::json> KeyValueStore::get(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool KeyValueStore::has(const std::string& key) const {
    return _values.count(key) != 0;
}

bool KeyValueStore::set(const std::string& key, const nlohmann::json& value) {
    if (value.is_null() || (value.is_number_float() && !std::isfinite(value.get<double>()))) {
        remove(key);
        return true;
    }
    std::string text;
    try {
        text = value.dump();
    } catch (const nlohmann::json::exception& error) {
        _lastError = "the value of \"" + key + "\" cannot be stored: " + error.what();
        DebugOutput::writeLine("KeyValueStore: " + _lastError);
        return false;
    }
    _values[key] = value;
    _dirty[key] = std::move(text);
    return true;
}

void KeyValueStore::remove(const std::string& key) {
    _values.erase(key);
    _dirty[key] = std::nullopt;
}

void KeyValueStore::clear() {
    _values.clear();
    _dirty.clear();
    _clearPending = true;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> names;
    names.reserve(_values.size());
    for (const auto& entry : _values) {
        names.push_back(entry.first);
    }
    return names;
}

bool KeyValueStore::step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        return true;
    }
    _lastError = sqlite3_errmsg(_db);
    return false;
}

bool KeyValueStore::flush() {
    if (!hasPendingChanges()) {
        return true;
    }
    if (!step(_begin)) {
        return false;
    }
    bool ok = !_clearPending || step(_deleteAll);
    for (auto entry = _dirty.begin(); ok && entry != _dirty.end(); ++entry) {
        const std::string& key = entry->first;
        if (entry->second) {
            sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(_upsert, 2, entry->second->data(), static_cast<int>(entry->second->size()),
                              SQLITE_STATIC);
            ok = step(_upsert);
        } else {
            sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = step(_delete);
        }
    }
    if (ok && step(_commit)) {
        _dirty.clear();
        _clearPending = false;
        return true;
    }
    std::string error = _lastError;
    if (!sqlite3_get_autocommit(_db)) {
        step(_rollback);
    }
    _lastError = error;
    DebugOutput::writeLine("KeyValueStore: a flush of " + _path + " failed: " + error);
    return false;
}

}  // namespace platform
