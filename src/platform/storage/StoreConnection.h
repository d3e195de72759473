#pragma once

#include <string>
#include <vector>

#include "platform/storage/RecordLayout.h"

struct sqlite3;

namespace platform {

// Opening the SQLite connection of a KeyValueStore and closing it again. Before the log mode or
// the schema is set, the database is checked (quick_check) and its application id and tables are
// read, so that a database of another program is refused before anything could change it.
class StoreConnection {
public:
    // Marks the file as ours for anyone who inspects it ("Torn").
    static constexpr int APPLICATION_ID = 0x546F726E;
    // 1: the entries table only; 2: the entries table and one table per record layout.
    static constexpr int VERSION_ENTRIES = 1;
    static constexpr int VERSION_TABLES = 2;

    // A failure while opening, with SQLite's code so that the caller can tell damage from a lock.
    struct Failure {
        int code = 0;
        std::string message;
        bool foreign = false;  // a sound database, but not a store of ours
    };

    struct Opened {
        sqlite3* db = nullptr;  // null on failure
        bool empty = true;      // the database held no schema yet (it has one now, unless read-only)
        int version = 0;        // the schema version it has now
        Failure failure;
    };

    // Read and write, holding the file exclusively until closed. `thorough` checks every table
    // of the file, not only the entries.
    static Opened openForWriting(const std::string& path, const std::vector<RecordLayout>& layouts,
                                 bool thorough = true);
    // Reading only; nothing is written. `immutable` reads the file without locks or log, for a
    // database whose log holds nothing, in a folder where no lock file may be made.
    static Opened openForReading(const std::string& path, const std::vector<RecordLayout>& layouts,
                                 bool immutable, bool thorough = true);

    static bool exec(sqlite3* db, const std::string& sql, Failure& failure);
    // The tables, indexes and totals of the record layouts (IF NOT EXISTS).
    static std::string tablesSql(const std::vector<RecordLayout>& layouts);
    // The table that holds a layout's totals of its summed columns, by column name.
    static std::string totalsTable(const RecordLayout& layout);

    // Closes the connection. For a file store, the log is first checkpointed and kept for the
    // next session with a blanked header (see the source for why).
    static void close(sqlite3* db, const std::string& path);
};

}  // namespace platform
