#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/RecordLayout.h"
#include "platform/storage/RecordTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A durable store of structured values by key, kept in one SQLite file (schema in docs/store.md).
//
// Every key is read into memory when the store opens; get() is served from memory. set(),
// remove() and clear() change memory at once and are written to the file by the next flush(),
// which commits all pending changes in one transaction and returns only once they are on disk.
// Values are JSON (numbers, texts, booleans, lists, records by field name). A null value, or a
// number that JSON cannot hold (not-a-number, infinity), reads back as absent.
//
// A list-valued key named by a RecordLayout given to open() is kept as the rows of a table of its
// own instead: it is not held in memory, table(key) reads and changes it record by record, and
// get(), set() and keys() still treat it as one list of records (an empty list reads as absent).
// A store of the first version, which kept such lists as JSON texts, has them moved into their
// tables when it is first opened with the layouts (see StoreMigration).
//
// Opening never throws and never harms what is not a store of ours. A missing file starts an
// empty store. A path that cannot hold one (a folder, a pipe or device, a file or folder without
// the permission needed, another program's database, a file that is not SQLite) is refused and
// left as it is. A damaged file is renamed to "<file>.damaged-YYYYMMDD-HHMMSS", reported on the
// debug output and replaced by an empty store, but only when it is recognisably ours (it carries
// the store's application id, or sits at defaultPath()); otherwise it is refused. The file is
// locked for as long as the store is open, so a second process opening it gets
// OpenStatus::IN_USE and a clear message.
class KeyValueStore {
public:
    enum class OpenStatus {
        OPENED,      // an existing store was read
        CREATED,     // there was no file; an empty store was made
        RECOVERED,   // the file was damaged, moved aside, and an empty store was made
        IN_USE,      // another process holds the store; no store is returned
        REFUSED,     // the path is no place for the store, or holds what is not ours; left untouched
        FAILED,      // the file cannot be opened or read (an I/O error); no store is returned
        UNFINISHED,  // read-only: the file holds a store whose making was cut short; none is returned
    };

    struct OpenResult {
        std::unique_ptr<KeyValueStore> store;  // null for IN_USE, REFUSED, FAILED and UNFINISHED
        OpenStatus status = OpenStatus::FAILED;
        std::string message;         // why it failed or what was recovered; empty when all went well
        std::string movedAsidePath;  // where a damaged file went (RECOVERED only)
    };

    // The file of a named store: $XDG_DATA_HOME/tornevik/<name>.db, or
    // ~/.local/share/tornevik/<name>.db when XDG_DATA_HOME is unset or not absolute.
    static std::string defaultPath(const std::string& name = "tornevik");

    // Opens (or creates) the store at `path`, creating missing parent directories.  A refusal's
    // message names the path and the reason: "cannot use P as the store: it is a folder, ...".
    static OpenResult open(const std::string& path, const std::vector<RecordLayout>& layouts = {});
    // A store that lives in memory only (tests, or a run that must not touch the disk).
    static OpenResult openInMemory(const std::vector<RecordLayout>& layouts = {});
    // Reads an existing store without writing anything next to it or into it (not even a lock
    // file where the folder may not be written); a store of the first version is read as it is.
    // Its flush() always fails. A missing file is FAILED, one whose making was cut short
    // UNFINISHED, one held by a running app IN_USE.
    static OpenResult openReadOnly(const std::string& path, const std::vector<RecordLayout>& layouts = {});

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The value of `key`, or nullopt when absent.
    std::optional<nlohmann::json> get(const std::string& key) const;
    bool has(const std::string& key) const;
    // Setting null (or a not-a-number value) is the same as remove(). Returns false, and
    // changes nothing, for a value that cannot be stored (a text that is not valid UTF-8, or for
    // a key kept in a table a value that is not a list of its records).
    bool set(const std::string& key, const nlohmann::json& value);
    void remove(const std::string& key);
    void clear();
    // All present keys, sorted.
    std::vector<std::string> keys() const;
    // The rows of a key kept in a table; null for any other key. A change through it is written
    // at once, together with whatever is pending; a whole list set() for the key and not yet
    // flushed is not seen by its reads.
    RecordTable* table(const std::string& key) const;

    // Writes every pending change in one durable transaction. Returns false (and keeps the
    // changes pending, to be retried by the next flush) when the file refuses the write;
    // lastError() then says why.
    bool flush();
    bool hasPendingChanges() const { return _clearPending || !_dirty.empty() || !_lists.empty(); }

    const std::string& path() const { return _path; }
    const std::string& lastError() const { return _lastError; }

private:
    KeyValueStore(sqlite3* db, std::string path, bool readOnly);
    void makeTables(const std::vector<RecordLayout>& layouts);
    bool prepareStatements();
    bool loadAll();
    void finalizeStatements();
    bool step(sqlite3_stmt* statement);
    // One transaction with every pending change and then `change`, if given.
    bool commit(const std::function<bool()>& change);
    bool writePending();
    static OpenResult finish(std::unique_ptr<KeyValueStore> store, OpenResult result,
                             const std::vector<RecordLayout>& layouts, int version);

    sqlite3* _db = nullptr;
    std::string _path;
    bool _readOnly = false;
    std::string _madeIndex;  // a shared index a reader made beside the file; removed on close
    std::map<std::string, nlohmann::json> _values;
    // Keys changed since the last flush: the JSON text to write, or nullopt to delete the row.
    std::map<std::string, std::optional<std::string>> _dirty;
    // Keys kept in tables whose whole list was set or removed since the last flush.
    std::map<std::string, std::optional<nlohmann::json>> _lists;
    std::map<std::string, std::unique_ptr<RecordTable>> _tables;
    bool _clearPending = false;
    std::string _lastError;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
};

}  // namespace platform
