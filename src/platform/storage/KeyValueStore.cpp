/*
 * Serves values from memory and gathers changes until one transaction writes them to SQLite. The
 * three ways to open lead, when they succeed, to finish(), which makes the record tables, moves
 * old lists into them, prepares the statements and loads the entries, in that order. From then on
 * set(), remove() and clear() change _values and mark work in _dirty, _lists and _clearPending.
 * commit() writes those marks, and a change made through a RecordTable passes through it too, so
 * both land together or not at all. It drops the marks only once the COMMIT has succeeded.
 */
#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/debug/DebugOutput.h"
#include "platform/io/BoundedJson.h"
#include "platform/storage/StoreConnection.h"
#include "platform/storage/StoreMigration.h"
#include "platform/storage/StorePlace.h"
#include "platform/storage/StoreRecovery.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* IN_MEMORY = ":memory:";

KeyValueStore::OpenResult failedWith(KeyValueStore::OpenStatus status, const std::string& message) {
    KeyValueStore::OpenResult result;
    result.status = status;
    result.message = message;
    return result;
}

KeyValueStore::OpenResult refused(const std::string& path, const std::string& why) {
    return failedWith(KeyValueStore::OpenStatus::REFUSED,
                      "cannot use " + path + " as the store: " + why + "; it was left as it is");
}

// What a failed opening of an existing file means for the caller, or nullopt for damage.
std::optional<KeyValueStore::OpenResult> openingFailure(const std::string& path,
                                                        const StoreConnection::Failure& failure) {
    // Being busy is asked about first, so that a store held by another instance is reported as
    // such and does not go on to the damage test in open().
    if (StoreRecovery::isBusy(failure.code)) {
        return failedWith(KeyValueStore::OpenStatus::IN_USE,
                          "the store " + path + " is in use by another running instance");
    }
    if (failure.foreign) {
        return refused(path, failure.message);
    }
    if (StoreRecovery::isPermission(failure.code)) {
        return refused(path, "it cannot be opened for reading and writing (" + failure.message + ")");
    }
    return std::nullopt;
}

}  // namespace

std::string KeyValueStore::defaultPath(const std::string& name) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME unset or empty the base is ./.local/share; with HOME=/home/u the name "notes"
        // gives /home/u/.local/share/tornevik/notes.db.
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "tornevik" / (name + ".db")).string();
}

KeyValueStore::OpenResult KeyValueStore::openInMemory(const std::vector<RecordLayout>& layouts) {
    StoreConnection::Opened opened = StoreConnection::openForWriting(IN_MEMORY, layouts);
    if (!opened.db) {
        return failedWith(OpenStatus::FAILED, "cannot make an in-memory store: " + opened.failure.message);
    }
    OpenResult result;
    result.status = OpenStatus::CREATED;
    return finish(std::unique_ptr<KeyValueStore>(new KeyValueStore(opened.db, IN_MEMORY, false)),
                  std::move(result), layouts, opened.version);
}

KeyValueStore::OpenResult KeyValueStore::open(const std::string& path,
                                              const std::vector<RecordLayout>& layouts) {
    if (path.empty()) {
        // SQLite would quietly make a temporary database that vanishes on close.
        return failedWith(OpenStatus::REFUSED, "no store file was given");
    }
    StorePlace::Check place = StorePlace::check(path, StoreConnection::APPLICATION_ID, false);
    if (!place.problem.empty()) {
        return refused(path, place.problem);
    }
    // A damaged file is moved aside only when it is recognisably ours: it carries our id, or it
    // sits in the app's own place, where nothing else belongs.
    using Kind = StorePlace::FileKind;
    // The stem of the given path is put through defaultPath(): notes.db in the app's data folder
    // matches defaultPath("notes") and is ours, while /tmp/notes.db without our id is not.
    bool ours = place.kind == Kind::OURS ||
                StorePlace::isSamePlace(path, defaultPath(fs::path(path).stem().string()));
    // Asked whatever the place: another program's database is refused even when it lies in the
    // app's own folder.
    if (place.kind == Kind::OTHER_PROGRAM) {
        return refused(path, "it is a database of another program");
    }
    if (place.kind == Kind::NOT_SQLITE && !ours) {
        return refused(path, "it is not a Tornevik store (not an SQLite database)");
    }

    OpenResult result;
    StoreConnection::Opened opened;
    if (place.kind == Kind::NOT_SQLITE) {
        // The file is not handed to SQLite at all; the error SQLite has for such a file is filled
        // in, so that the damage test below decides on it as on a failed opening.
        opened.failure.code = SQLITE_NOTADB;
        opened.failure.message = "it is not an SQLite database";
    } else {
        // A store closed cleanly left a spent log; only its entries are then checked at the start.
        bool clean = place.kind == Kind::OURS && StorePlace::logIsSpent(path);
        opened = StoreConnection::openForWriting(path, layouts, !clean);
    }
    if (!opened.db) {
        if (auto failure = openingFailure(path, opened.failure)) {
            return std::move(*failure);
        }
    }
    // Only a file that was there before this call can be moved aside. Failures that are neither
    // damage nor one of those above fall through to the last test, which reports them.
    if (!opened.db && place.existed && StoreRecovery::isDamage(opened.failure.code)) {
        // Refers into opened, so it must not be used after opened is assigned anew below.
        const std::string& why = opened.failure.message;
        if (!ours) {
            return refused(path, "it is damaged (" + why +
                                     ") and not recognisably a Tornevik store, so it is not moved aside");
        }
        std::string error;
        // Moving comes before the new opening, since both use the same path; when it fails, no
        // empty store is started over the old file.
        if (!StoreRecovery::moveAside(path, result.movedAsidePath, error)) {
            result = failedWith(OpenStatus::FAILED,
                                "the store " + path + " cannot be read (" + why + ") and " + error);
            DebugOutput::writeLine("KeyValueStore: " + result.message);
            return result;
        }
        result.status = OpenStatus::RECOVERED;
        result.message = "the store " + path + " could not be read (" + why + "); it was moved to " +
                         result.movedAsidePath + " and an empty store was started";
        DebugOutput::writeLine("KeyValueStore: " + result.message);
        StorePlace::check(path, StoreConnection::APPLICATION_ID, false);
        opened = StoreConnection::openForWriting(path, layouts);
    }
    if (!opened.db) {
        return failedWith(
            StoreRecovery::isBusy(opened.failure.code) ? OpenStatus::IN_USE : OpenStatus::FAILED,
            "cannot open the store " + path + ": " + opened.failure.message);
    }
    // A recovered store is empty too and would otherwise be called CREATED, hiding from the caller
    // that a file was moved.
    if (result.status != OpenStatus::RECOVERED) {
        result.status = opened.empty ? OpenStatus::CREATED : OpenStatus::OPENED;
    }
    return finish(std::unique_ptr<KeyValueStore>(new KeyValueStore(opened.db, path, false)),
                  std::move(result), layouts, opened.version);
}

KeyValueStore::OpenResult KeyValueStore::openReadOnly(const std::string& path,
                                                      const std::vector<RecordLayout>& layouts) {
    StorePlace::Check place = StorePlace::check(path, StoreConnection::APPLICATION_ID, true);
    // The text is compared word for word with the one from StorePlace; if the wording changes
    // there it must change here, or a missing store comes out as REFUSED instead of FAILED.
    if (!place.existed && place.problem == "there is no store there") {
        return failedWith(OpenStatus::FAILED, "there is no store at " + path);
    }
    if (!place.problem.empty()) {
        return refused(path, place.problem);
    }
    using Kind = StorePlace::FileKind;
    if (place.kind == Kind::EMPTY) {
        return failedWith(OpenStatus::UNFINISHED, "the store " + path + " was never completed");
    }
    if (place.kind == Kind::NOT_SQLITE) {
        return refused(path, "it is not a readable store (not an SQLite database)");
    }
    if (place.kind == Kind::OTHER_PROGRAM) {
        return refused(path, "it is not a Tornevik store (a database of another program)");
    }
    // A log that holds nothing leaves the database file complete on its own; it is then read as
    // it lies, so that no lock or index file has to be made next to it (the folder may be read-only).
    // A rollback journal beside it (a rewrite of the file was cut short) must be rolled back first,
    // which only a writer does.
    std::error_code journalError;
    bool spent = StorePlace::logIsSpent(path) && !fs::exists(path + "-journal", journalError);
    // A file read as it lies is opened without a lock, so another instance would not show itself
    // as busy; it is asked for beforehand.
    if (spent && StorePlace::lockedByAnotherProcess(path)) {
        return failedWith(OpenStatus::IN_USE, "the store " + path + " is in use by another running instance");
    }
    std::string index = path + "-shm";
    std::error_code ec;
    // Noted before the opening, so that an index made by this reader can be told from one that was
    // there already; only the former is removed.
    bool indexExisted = fs::exists(index, ec);
    StoreConnection::Opened opened = StoreConnection::openForReading(path, layouts, spent);
    std::string madeIndex = !indexExisted && fs::exists(index, ec) ? index : "";
    if (!opened.db) {
        // There is no store yet whose destructor would remove the index.
        if (!madeIndex.empty()) {
            fs::remove(madeIndex, ec);
        }
        if (auto failure = openingFailure(path, opened.failure)) {
            return std::move(*failure);
        }
        return failedWith(OpenStatus::FAILED,
                          "cannot read the store " + path + ": " + opened.failure.message);
    }
    // The store takes over the connection and the index before the test for emptiness, so that its
    // destructor closes the one and removes the other on the early return.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(opened.db, path, true));
    store->_madeIndex = madeIndex;
    if (opened.empty) {
        return failedWith(OpenStatus::UNFINISHED, "the store " + path + " was never completed");
    }
    OpenResult result;
    result.status = OpenStatus::OPENED;
    return finish(std::move(store), std::move(result), layouts, opened.version);
}

// Makes the tables of a store that has them, moves the lists of an older one into them (when it
// may be written), and reads the other keys.
KeyValueStore::OpenResult KeyValueStore::finish(std::unique_ptr<KeyValueStore> store, OpenResult result,
                                                const std::vector<RecordLayout>& layouts, int version) {
    // An older store opened for reading only gets no tables: table() gives null for its lists, and
    // get() finds them in _values as ordinary JSON loaded from the entries.
    bool migrate = !layouts.empty() && version < StoreConnection::VERSION_TABLES && !store->_readOnly;
    if (version >= StoreConnection::VERSION_TABLES || migrate) {
        // Needed before the move, which is given these tables. A RecordTable prepares its SQL only
        // at first use, so the object can be made while the database has no such table yet.
        store->makeTables(layouts);
    }
    if (version >= StoreConnection::VERSION_TABLES && !store->_readOnly) {
        StoreMigration::removeStaleCopy(store->_path);
    }
    if (migrate) {
        auto outcome =
            StoreMigration::run(store->_db, store->_path, store->_tables, StoreConnection::VERSION_TABLES);
        if (!outcome.ok) {
            return failedWith(OpenStatus::FAILED, "cannot move the lists of the store " + store->_path +
                                                      " into their tables: " + outcome.message +
                                                      "; it holds what it held");
        }
        if (!outcome.message.empty()) {
            result.message = outcome.message;
        }
    }
    // Comes after the move, so that _values takes the entries as the move left them; a list still
    // read from there would be named twice by keys().
    if (!store->prepareStatements() || !store->loadAll()) {
        return failedWith(OpenStatus::FAILED,
                          "cannot read the store " + store->_path + ": " + store->lastError());
    }
    result.store = std::move(store);
    return result;
}

KeyValueStore::KeyValueStore(sqlite3* db, std::string path, bool readOnly)
    : _db(db), _path(std::move(path)), _readOnly(readOnly) {}

KeyValueStore::~KeyValueStore() {
    // A last try for changes not yet flushed. Its result cannot reach the caller, so whoever needs
    // to know calls flush() first. Changes made to a read-only store are dropped.
    if (hasPendingChanges() && !_readOnly) {
        flush();
    }
    // SQLite does not fully close a connection that still has prepared statements, so the tables,
    // which finalize theirs, and the store's own statements go first. The index file is removed
    // last, as the connection uses it until it is closed.
    _tables.clear();
    finalizeStatements();
    StoreConnection::close(_db, _path);
    std::error_code ec;
    if (!_madeIndex.empty()) {
        fs::remove(_madeIndex, ec);
    }
}

void KeyValueStore::makeTables(const std::vector<RecordLayout>& layouts) {
    for (const auto& layout : layouts) {
        // The table gets commit() as its way to write, so a change made through it carries the
        // pending ones along: after set() of a list of 3 records, an append() first writes those 3
        // and then adds the fourth. The key is copied because the layouts belong to the caller;
        // this stays valid because the store owns its tables.
        _tables[layout.key] = std::make_unique<RecordTable>(
            _db, layout, [this, key = layout.key](const std::function<bool()>& change) {
                bool done = commit(change);
                // An empty error means that the change itself failed, and the table has then noted
                // its own reason. A failed BEGIN, pending write or COMMIT is known to the store
                // and has to be passed on.
                if (!done && !_lastError.empty()) {
                    _tables.at(key)->noteError(_lastError);
                }
                return done;
            });
    }
}

bool KeyValueStore::prepareStatements() {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a file held by another writer fails before
    // any row is changed. If one statement cannot be prepared the later ones stay null, which
    // sqlite3_finalize() accepts.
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
        // A JSON null in the file is kept out of memory, so the key reads as absent, just as after
        // set() with null.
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

RecordTable* KeyValueStore::table(const std::string& key) const {
    auto found = _tables.find(key);
    return found == _tables.end() ? nullptr : found->second.get();
}

std::optional<nlohmann::json> KeyValueStore::get(const std::string& key) const {
    if (RecordTable* rows = table(key)) {
        // A whole list set or removed since the last flush goes before the rows still in the
        // table; a staged nullopt means removed.
        auto staged = _lists.find(key);
        if (staged != _lists.end()) {
            return staged->second;
        }
        return rows->count() > 0 ? std::optional(rows->all()) : std::nullopt;
    }
    auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool KeyValueStore::has(const std::string& key) const {
    if (RecordTable* rows = table(key)) {
        auto staged = _lists.find(key);
        return staged != _lists.end() ? staged->second.has_value() : rows->count() > 0;
    }
    return _values.count(key) != 0;
}

bool KeyValueStore::set(const std::string& key, const nlohmann::json& value) {
    if (value.is_null() || (value.is_number_float() && !std::isfinite(value.get<double>()))) {
        remove(key);
        return true;
    }
    if (RecordTable* rows = table(key)) {
        std::string why = value.is_array() ? "" : "it is not a list";
        // The records are checked before anything is staged, up to the first that does not fit:
        // with a bad second record the reason begins "record 2: ". A value that is no list never
        // enters the loop.
        for (std::size_t i = 0; why.empty() && i < value.size(); ++i) {
            why = rows->misfit(value[i]);
            why = why.empty() ? why : "record " + std::to_string(i + 1) + ": " + why;
        }
        if (!why.empty()) {
            _lastError = "the value of \"" + key + "\" cannot be stored: " + why;
            return false;
        }
        // An empty list is staged as nullopt, which clears the table, so that it reads as absent
        // both before and after the flush.
        _lists[key] = value.empty() ? std::nullopt : std::optional(value);
        return true;
    }
    std::string text;
    try {
        // Turned into text before memory is changed, because dump() throws on a text that is not
        // UTF-8; the old value then stays in place.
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
    if (table(key)) {
        _lists[key] = std::nullopt;
        return;
    }
    _values.erase(key);
    // The mark is set even when _values has no such key, so that a row whose value could not be
    // read at loading is deleted as well.
    _dirty[key] = std::nullopt;
}

void KeyValueStore::clear() {
    _values.clear();
    // Earlier changes are moot once all entries go. What is set afterwards gathers anew: set a,
    // clear, set b deletes all rows and then writes only b.
    _dirty.clear();
    for (const auto& entry : _tables) {
        // Deleting the entries does not reach the record tables, so each of them is marked for
        // clearing.
        _lists[entry.first] = std::nullopt;
    }
    _clearPending = true;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> names;
    for (const auto& entry : _values) {
        names.push_back(entry.first);
    }
    for (const auto& entry : _tables) {
        if (has(entry.first)) {
            names.push_back(entry.first);
        }
    }
    // The maps are sorted on their own, but the names of the tables were added behind the others.
    std::sort(names.begin(), names.end());
    return names;
}

bool KeyValueStore::step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // The reset makes the statement ready for its next run. The bindings are cleared because
    // writePending() binds memory that SQLite does not copy.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        return true;
    }
    _lastError = sqlite3_errmsg(_db);
    return false;
}

bool KeyValueStore::writePending() {
    // Deleting everything comes first; the other way round it would take away the rows written for
    // changes made after the clear().
    bool ok = !_clearPending || step(_deleteAll);
    for (auto entry = _dirty.begin(); ok && entry != _dirty.end(); ++entry) {
        const std::string& key = entry->first;
        if (entry->second) {
            // SQLITE_STATIC spares a copy: the texts live in _dirty, which stays unchanged until
            // the statement has run.
            sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(_upsert, 2, entry->second->data(), static_cast<int>(entry->second->size()),
                              SQLITE_STATIC);
            ok = step(_upsert);
        } else {
            sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = step(_delete);
        }
    }
    for (auto entry = _lists.begin(); ok && entry != _lists.end(); ++entry) {
        RecordTable& rows = *_tables.at(entry->first);
        // The variants without a transaction are used, since commit() has already begun one and
        // SQLite does not nest BEGIN.
        ok = entry->second ? rows.replaceAllUnlocked(*entry->second) : rows.clearUnlocked();
        if (!ok) {
            _lastError = rows.lastError();
        }
    }
    return ok;
}

bool KeyValueStore::commit(const std::function<bool()>& change) {
    if (_readOnly) {
        _lastError = "the store " + _path + " was opened for reading only";
        return false;
    }
    if (!step(_begin)) {
        return false;
    }
    bool ok = writePending();
    // The pending changes are written before the caller's, so that it works on the rows as set()
    // left them. When it fails they are rolled back too, but stay marked for the next commit.
    if (ok && change && !change()) {
        ok = false;
        _lastError = "";
    }
    if (ok && step(_commit)) {
        _dirty.clear();
        _lists.clear();
        _clearPending = false;
        return true;
    }
    // Kept aside because a ROLLBACK that fails would overwrite it.
    std::string error = _lastError;
    // After some errors, such as a full disk, SQLite may have rolled back by itself; autocommit is
    // then on again and a ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(_db)) {
        step(_rollback);
    }
    _lastError = error;
    if (!error.empty()) {
        DebugOutput::writeLine("KeyValueStore: a write to " + _path + " failed: " + error);
    }
    return false;
}

bool KeyValueStore::flush() {
    return !hasPendingChanges() || commit(nullptr);
}

}  // namespace platform
