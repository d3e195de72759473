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
// (copyPath()) and removed once the move is committed; it stays when a record had to be skipped,
// so that nothing is lost.
class StoreMigration {
public:
    struct Outcome {
        bool ok = false;
        std::size_t moved = 0;    // records now in tables
        std::size_t skipped = 0;  // records that fit no row (reported on the debug output)
        std::string message;      // what went wrong, or where the kept copy is
    };

    static std::string copyPath(const std::string& path);
    // `tables` by store key; `path` is ":memory:" for a store without a file.
    static Outcome run(sqlite3* db, const std::string& path,
                       const std::map<std::string, std::unique_ptr<RecordTable>>& tables, int version);

private:
    static bool copyFile(sqlite3* db, const std::string& path, std::string& error);
    static bool moveKey(sqlite3* db, const std::string& path, RecordTable& table, Outcome& outcome);
};

}  // namespace platform
