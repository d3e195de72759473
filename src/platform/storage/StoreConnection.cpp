#include "platform/storage/StoreConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/debug/DebugOutput.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* IN_MEMORY = ":memory:";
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
constexpr std::int64_t LOG_SIZE_LIMIT = 8388608;
// Pages of 1 KiB: a save changes three to five pages (the row's, the date index's, the totals'
// and now and then a parent's), and their frames in the log then fill one or two disk blocks
// instead of four or more, which is what a sync costs. With SQLite's 4 KiB a durable save of a
// series took 1.7 times a plain write and sync, with 1 KiB about 1.4 (bench/StoreBench.cpp).
constexpr int PAGE_SIZE = 1024;
constexpr std::size_t LOG_HEADER_SIZE = 32;

constexpr const char* ENTRIES_SQL =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value TEXT NOT NULL"
    ") WITHOUT ROWID;";

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

std::string indexName(const RecordLayout& layout) {
    return layout.table + "_by_" + layout.dateColumn;
}

bool hasSummedColumn(const RecordLayout& layout) {
    for (const auto& column : layout.columns) {
        if (column.summed) {
            return true;
        }
    }
    return false;
}

// The table of totals of the summed columns and the triggers that keep it: a row added, removed
// or changed moves each total by its value, in the same transaction.
std::string totalsSql(const RecordLayout& layout) {
    std::string totals = layout.table + "_totals";
    std::string sql = "CREATE TABLE IF NOT EXISTS " + totals +
                      " (name TEXT PRIMARY KEY NOT NULL, total INTEGER NOT NULL) WITHOUT ROWID;";
    std::string added, removed, changed;
    for (const auto& column : layout.columns) {
        if (!column.summed) {
            continue;
        }
        const std::string& c = column.name;
        sql += "INSERT OR IGNORE INTO " + totals + " VALUES('" + c + "', 0);";
        std::string update = "UPDATE " + totals + " SET total = total";
        std::string where = " WHERE name = '" + c + "';";
        added += update + " + NEW." + c + where;
        removed += update + " - OLD." + c + where;
        changed += update + " + NEW." + c + " - OLD." + c + where;
    }
    const std::string on = " ON " + layout.table + " BEGIN ";
    sql += "CREATE TRIGGER IF NOT EXISTS " + layout.table + "_added AFTER INSERT" + on + added + "END;";
    sql += "CREATE TRIGGER IF NOT EXISTS " + layout.table + "_removed AFTER DELETE" + on + removed + "END;";
    sql += "CREATE TRIGGER IF NOT EXISTS " + layout.table + "_changed AFTER UPDATE" + on + changed + "END;";
    return sql;
}

// The columns of a table as pragma_table_info lists them: "name TYPE,name TYPE".
std::string columnsText(const RecordLayout& layout) {
    std::string text = "id INTEGER";
    for (const auto& column : layout.columns) {
        text += "," + column.name + (column.text ? " TEXT" : " INTEGER");
    }
    return text;
}

// Reads one value of a query as text; false (with `failure`) when the statement fails.
bool queryText(sqlite3* db, const std::string& sql, std::string& value, StoreConnection::Failure& failure) {
    sqlite3_stmt* statement = nullptr;
    value.clear();
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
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

bool foreign(StoreConnection::Failure& failure, const std::string& why) {
    failure.code = SQLITE_NOTADB;
    failure.foreign = true;
    failure.message = why;
    return false;
}

// Looks at the open file without writing to it: it must be sound (quick_check) and be a store of
// ours or a database with nothing in it. A writer takes the exclusive lock from its first read; a reader of a
// log in use needs the shared index, which exclusive mode would do without.
bool inspect(sqlite3* db, const std::vector<RecordLayout>& layouts, bool exclusive, bool thorough,
             StoreConnection::Opened& opened) {
    StoreConnection::Failure& failure = opened.failure;
    if (!StoreConnection::exec(db, exclusive ? "PRAGMA locking_mode=EXCLUSIVE;BEGIN;" : "BEGIN;", failure)) {
        return false;
    }
    std::string known = "'entries'";
    for (const auto& layout : layouts) {
        known += "," + quoted(layout.table) + "," + quoted(indexName(layout));
        if (hasSummedColumn(layout)) {
            for (const char* part : {"_totals", "_added", "_removed", "_changed"}) {
                known += "," + quoted(layout.table + part);
            }
        }
    }
    std::string verdict, applicationId, version, foreignObjects, columns;
    // The whole file is checked after a session that did not end cleanly, or for a file not yet
    // known; otherwise the table read into memory, so that a start costs no scan of a long history.
    const char* check = thorough ? "PRAGMA quick_check;" : "PRAGMA quick_check('entries');";
    bool read =
        queryText(db, check, verdict, failure) &&
        queryText(db, "PRAGMA application_id;", applicationId, failure) &&
        queryText(db, "PRAGMA user_version;", version, failure) &&
        queryText(db,
                  "SELECT count(*) FROM sqlite_schema WHERE substr(name, 1, 7) != 'sqlite_' "
                  "AND name NOT IN (" +
                      known + ");",
                  foreignObjects, failure) &&
        queryText(db, "SELECT group_concat(name || ' ' || type, ',') FROM pragma_table_info('entries');",
                  columns, failure);
    for (const auto& layout : layouts) {
        std::string tableColumns;
        read = read && queryText(db,
                                 "SELECT group_concat(name || ' ' || type, ',') FROM pragma_table_info(" +
                                     quoted(layout.table) + ");",
                                 tableColumns, failure);
        if (read && !tableColumns.empty() && tableColumns != columnsText(layout)) {
            foreignObjects = "1";
        }
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    if (!read) {
        return false;
    }
    if (verdict != "ok") {
        failure.code = SQLITE_CORRUPT;
        failure.message = "integrity check: " + verdict;
        return false;
    }
    if (applicationId != "0" && applicationId != std::to_string(StoreConnection::APPLICATION_ID)) {
        return foreign(failure, "it is a database of another program (application id " + applicationId + ")");
    }
    if (foreignObjects != "0" || (!columns.empty() && columns != "key TEXT,value TEXT")) {
        return foreign(failure, "it is a database with tables that are not a Tornevik store's");
    }
    opened.empty = columns.empty();
    opened.version = opened.empty ? 0 : std::stoi(version);
    return true;
}

int pageSize(sqlite3* db) {
    StoreConnection::Failure ignored;
    std::string value;
    return queryText(db, "PRAGMA page_size;", value, ignored) && !value.empty() ? std::stoi(value) : 0;
}

// A store made with other pages is rewritten once with ours. The page size can only change
// outside the log's mode: VACUUM then rewrites the file under a rollback journal, so a kill at
// any moment leaves the old file or the new one (the next opening rolls a half-written one back),
// and the log's mode is taken up again right after. A store that cannot be rewritten (a full
// disk) goes on with its pages.
void usePageSize(sqlite3* db, bool fileStore) {
    if (!fileStore || pageSize(db) == PAGE_SIZE) {
        return;
    }
    StoreConnection::Failure failure;
    if (!StoreConnection::exec(db,
                               "PRAGMA synchronous=FULL;PRAGMA journal_mode=DELETE;PRAGMA page_size=" +
                                   std::to_string(PAGE_SIZE) + ";VACUUM;",
                               failure)) {
        DebugOutput::writeLine("KeyValueStore: the store keeps its pages of " + std::to_string(pageSize(db)) +
                               " bytes: " + failure.message);
    }
}

// Sets up the log and, in an empty database, the schema. Runs in an exclusive transaction,
// which also takes the lock held for the session.
bool prepare(sqlite3* db, const std::vector<RecordLayout>& layouts, bool fileStore,
             StoreConnection::Opened& opened) {
    if (opened.empty) {
        // Before the log's mode is set, after which the page size is fixed.
        StoreConnection::Failure ignored;
        StoreConnection::exec(db, "PRAGMA page_size=" + std::to_string(PAGE_SIZE) + ";", ignored);
    } else {
        usePageSize(db, fileStore);
    }
    if (!StoreConnection::exec(db, SETUP_SQL, opened.failure) ||
        !StoreConnection::exec(db, "BEGIN EXCLUSIVE;", opened.failure)) {
        return false;
    }
    if (opened.empty) {
        opened.version = layouts.empty() ? StoreConnection::VERSION_ENTRIES : StoreConnection::VERSION_TABLES;
        std::string setup = std::string(ENTRIES_SQL) + StoreConnection::tablesSql(layouts) +
                            "PRAGMA application_id=" + std::to_string(StoreConnection::APPLICATION_ID) +
                            ";PRAGMA user_version=" + std::to_string(opened.version) + ";";
        if (!StoreConnection::exec(db, setup, opened.failure)) {
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return StoreConnection::exec(db, "COMMIT;", opened.failure);
}

sqlite3* connect(const std::string& name, int flags, StoreConnection::Failure& failure) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        failure.code = db ? sqlite3_extended_errcode(db) : rc;
        failure.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Until the file is known to be ours, closing it must not checkpoint another program's log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

// Removes the log SQLite made beside a file that turned out not to be ours, when it is empty and
// was not there before: a refused file is left exactly as it was found.
void removeMadeLog(const std::string& path, bool logExisted) {
    std::error_code ec;
    std::string log = path + "-wal";
    if (!logExisted && path != IN_MEMORY && fs::is_regular_file(log, ec) && fs::file_size(log, ec) == 0) {
        fs::remove(log, ec);
    }
}

}  // namespace

bool StoreConnection::exec(sqlite3* db, const std::string& sql, Failure& failure) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    if (rc == SQLITE_OK) {
        return true;
    }
    failure.code = sqlite3_extended_errcode(db);
    failure.message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    return false;
}

std::string StoreConnection::totalsTable(const RecordLayout& layout) {
    return layout.table + "_totals";
}

std::string StoreConnection::tablesSql(const std::vector<RecordLayout>& layouts) {
    std::string sql;
    for (const auto& layout : layouts) {
        sql += "CREATE TABLE IF NOT EXISTS " + layout.table + " (id INTEGER PRIMARY KEY";
        for (const auto& column : layout.columns) {
            sql += ", " + column.name + (column.text ? " TEXT NOT NULL" : " INTEGER NOT NULL");
        }
        sql += ");CREATE INDEX IF NOT EXISTS " + indexName(layout) + " ON " + layout.table + "(" +
               layout.dateColumn + ");";
        if (hasSummedColumn(layout)) {
            sql += totalsSql(layout);
        }
    }
    return sql;
}

StoreConnection::Opened StoreConnection::openForWriting(const std::string& path,
                                                        const std::vector<RecordLayout>& layouts,
                                                        bool thorough) {
    Opened opened;
    std::error_code ec;
    bool logExisted = fs::exists(path + "-wal", ec);
    sqlite3* db = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, opened.failure);
    if (!db) {
        return opened;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        opened.failure.code = SQLITE_READONLY;
        opened.failure.message = "the file can only be read";
        sqlite3_close(db);
        return opened;
    }
    if (!inspect(db, layouts, true, thorough, opened)) {
        sqlite3_close(db);
        removeMadeLog(path, logExisted);
        return opened;
    }
    if (!prepare(db, layouts, path != IN_MEMORY, opened)) {
        sqlite3_close(db);
        return opened;
    }
    // Only a store of ours keeps its log from one session to the next. Not before the set-up: a
    // store rewritten with other pages leaves the log's mode for the rewrite, and a log kept across
    // that switch came back holding frames of the old pages, which left the file unreadable.
    int persistLog = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    opened.db = db;
    return opened;
}

StoreConnection::Opened StoreConnection::openForReading(const std::string& path,
                                                        const std::vector<RecordLayout>& layouts,
                                                        bool immutable, bool thorough) {
    Opened opened;
    std::string name = path;
    int flags = SQLITE_OPEN_READONLY;
    if (immutable) {
        // A URI, so that no other file is made or opened next to the database.
        char* uri = sqlite3_mprintf("file:%q?immutable=1", fs::absolute(path).c_str());
        name = uri;
        sqlite3_free(uri);
        flags |= SQLITE_OPEN_URI;
    }
    sqlite3* db = connect(name, flags, opened.failure);
    if (!db) {
        return opened;
    }
    if (!inspect(db, layouts, false, thorough, opened)) {
        sqlite3_close(db);
        return opened;
    }
    opened.db = db;
    return opened;
}

// SQLite checkpoints the log when the store closes and, with a size limit set, then cuts it to
// zero bytes, so that the next session grows it again commit by commit. To keep the file for
// reuse it must be made safe first: its pages are already in the database after a complete
// checkpoint, and blanking its header makes every frame in it invalid, so it can never be
// replayed into another copy of the database (an older backup put back in its place). Only then
// is the limit lifted for the close; on any doubt SQLite's own truncation is left to happen.
void StoreConnection::close(sqlite3* db, const std::string& path) {
    if (path == IN_MEMORY || sqlite3_db_readonly(db, "main") != 0) {
        sqlite3_close(db);
        return;
    }
    int logFrames = -1;
    int checkpointed = -1;
    int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
    std::string logPath = path + "-wal";
    std::error_code ec;
    auto logSize = fs::file_size(logPath, ec);
    // The store still holds its lock here, so no other process can be using the log.
    int fd = rc != SQLITE_OK || logFrames < 0 || logFrames != checkpointed || ec ||
                     logSize > static_cast<std::uintmax_t>(LOG_SIZE_LIMIT)
                 ? -1
                 : ::open(logPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        const char blank[LOG_HEADER_SIZE] = {};
        bool blanked =
            pwrite(fd, blank, sizeof blank, 0) == static_cast<ssize_t>(sizeof blank) && fdatasync(fd) == 0;
        ::close(fd);
        if (blanked) {
            sqlite3_exec(db, "PRAGMA journal_size_limit=-1;", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(db);
}

}  // namespace platform
