#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace platform {

class RecordTable;

// Moves list-valued keys that a store of the first version keeps as one JSON text into the rows
// of their tables (see RecordLayout), in one transaction: a store killed during it holds either
// the old lists or the new rows, never a mix. A copy of the file is made beside it first
// (workingCopyPath()) and removed once the move is committed. When a record had to be skipped the
// copy is renamed to copyPath() before the commit, so that nothing is lost: it stays there for the
// user. A copy left under the working name by a kill after the commit is stale, and the next
// opening of the migrated store removes it (removeStaleCopy()).
class StoreMigration {
public:
    struct Outcome {
        bool ok = false;
        std::size_t moved = 0;    // records now in tables
        std::size_t skipped = 0;  // records that fit no row (reported on the debug output)
        std::string message;      // what went wrong, or where the kept copy is
    };

    static std::string copyPath(const std::string& path);
    static std::string workingCopyPath(const std::string& path);
    // For a store already moved into its tables.
    static void removeStaleCopy(const std::string& path);
    // `tables` by store key; `path` is ":memory:" for a store without a file.
    static Outcome run(sqlite3* db, const std::string& path,
                       const std::map<std::string, std::unique_ptr<RecordTable>>& tables, int version);

private:
    static bool copyFile(sqlite3* db, const std::string& path, std::string& error);
    static bool moveKey(sqlite3* db, const std::string& path, RecordTable& table, Outcome& outcome);
    // Gives the copy its lasting name, on disk before the move commits.
    static bool keepCopy(const std::string& path, std::string& error);
};

}  // namespace platform
