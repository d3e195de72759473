/*
 * Turns a RecordLayout into SQL for one table and moves JSON records in and out of its rows. Table
 * and column names are written into the SQL text, values are bound, and statement() keeps the
 * prepared statements for reuse. append(), update(), remove() and restore() work inside
 * _transaction, which the owner supplies; the methods ending in Unlocked open none and are for a
 * caller already inside one. Reads run directly and give an empty result or 0 when their statement
 * cannot be prepared. Columns keep the order of the layout throughout, so that position and
 * binding number agree.
 */
#include "platform/storage/RecordTable.h"

#include <sqlite3.h>

#include <limits>

#include "platform/debug/DebugOutput.h"

namespace platform {

namespace {

// Resets a statement however the call using it ends.
struct Reset {
    // May be null, for a statement that could not be prepared. A SELECT left before its end, as in
    // find(), would without the reset keep its read open on the connection.
    sqlite3_stmt* statement;
    ~Reset() {
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
};

}  // namespace

RecordTable::RecordTable(sqlite3* db, RecordLayout layout, Transaction transaction)
    : _db(db), _layout(std::move(layout)), _transaction(std::move(transaction)) {
    for (const auto& column : _layout.columns) {
        // Columns named day and amount give "day, amount". Inserts and selects both use this list,
        // which keeps their order equal to the layout's.
        _columnList += (_columnList.empty() ? "" : ", ") + column.name;
    }
}

RecordTable::~RecordTable() {
    // The statements belong to the connection, so the table must be destroyed before the
    // connection is closed.
    for (auto& [sql, statement] : _statements) {
        sqlite3_finalize(statement);
    }
}

sqlite3_stmt* RecordTable::statement(const std::string& sql) const {
    // Looked up by the whole SQL text. Limits, ids and dates are bound rather than written into
    // it, so the number of kept statements stays small. Equal text gives the same statement, so it
    // must not be started again while a call is still stepping through it.
    auto found = _statements.find(sql);
    if (found != _statements.end()) {
        return found->second;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) !=
        SQLITE_OK) {
        _lastError = sqlite3_errmsg(_db);
        // A text that fails is not kept, so the next call tries to prepare it again.
        return nullptr;
    }
    _statements[sql] = prepared;
    return prepared;
}

std::string RecordTable::misfit(const nlohmann::json& record) const {
    if (!record.is_object()) {
        return "it is not a record";
    }
    // With distinct column names, equal counts together with each column being found below rule
    // out extra fields, which would otherwise be lost on storing.
    if (record.size() != _layout.columns.size()) {
        return "it has " + std::to_string(record.size()) + " fields, not " +
               std::to_string(_layout.columns.size());
    }
    for (const auto& column : _layout.columns) {
        auto field = record.find(column.name);
        if (field == record.end()) {
            return "it lacks the field " + column.name;
        }
        // The JSON library can hold whole numbers as unsigned 64 bits, SQLite holds them signed:
        // 9223372036854775807 fits, while 9223372036854775808 is turned down, as it would turn
        // negative. A 5.0 is a floating-point number and does not fit either.
        bool fits = column.text
                        ? field->is_string()
                        : field->is_number_integer() &&
                              (!field->is_number_unsigned() ||
                               field->get<std::uint64_t>() <=
                                   static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
        if (!fits) {
            return "its field " + column.name + (column.text ? " is not a text" : " is not a whole number");
        }
    }
    return "";
}

bool RecordTable::bindRecord(sqlite3_stmt* prepared, const nlohmann::json& record) const {
    // append() has checked already, but update() and restore() rely on this check; without it at()
    // and get_ref() below would throw on a missing or wrong field.
    std::string why = misfit(record);
    if (!why.empty()) {
        _lastError = "a record of " + _layout.key + " cannot be stored: " + why;
        return false;
    }
    int index = 1;
    for (const auto& column : _layout.columns) {
        const auto& field = record.at(column.name);
        if (column.text) {
            const auto& text = field.get_ref<const std::string&>();
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the record need not outlive the
            // binding.
            sqlite3_bind_text(prepared, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(prepared, index, field.get<std::int64_t>());
        }
        ++index;
    }
    return true;
}

bool RecordTable::runChange(sqlite3_stmt* prepared) const {
    int rc = sqlite3_step(prepared);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        _lastError = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

bool RecordTable::appendUnlocked(const nlohmann::json& record) {
    std::string placeholders;
    for (std::size_t i = 1; i <= _layout.columns.size(); ++i) {
        // Three columns give "?1, ?2, ?3", the numbers bindRecord() counts through.
        placeholders += (i > 1 ? ", ?" : "?") + std::to_string(i);
    }
    sqlite3_stmt* insert =
        statement("INSERT INTO " + _layout.table + "(" + _columnList + ") VALUES(" + placeholders + ");");
    Reset reset{insert};
    return insert && bindRecord(insert, record) && runChange(insert);
}

std::optional<std::int64_t> RecordTable::append(const nlohmann::json& record) {
    // An unfit record is turned down before a transaction begins, so the owner's pending changes
    // are not written and rolled back for nothing.
    std::string why = misfit(record);
    if (!why.empty()) {
        _lastError = "a record of " + _layout.key + " cannot be stored: " + why;
        return std::nullopt;
    }
    std::int64_t id = 0;
    bool done = _transaction([&] {
        if (!appendUnlocked(record)) {
            return false;
        }
        // Read straight after the insert and inside the transaction, before another insert on the
        // connection can replace it.
        id = sqlite3_last_insert_rowid(_db);
        return true;
    });
    return done ? std::optional(id) : std::nullopt;
}

bool RecordTable::update(std::int64_t id, const nlohmann::json& record) {
    std::string assignments;
    for (std::size_t i = 0; i < _layout.columns.size(); ++i) {
        assignments += (i ? ", " : "") + _layout.columns[i].name + " = ?" + std::to_string(i + 1);
    }
    // The id takes the number after the last column: with columns day and amount the text reads
    // "SET day = ?1, amount = ?2 WHERE id = ?3".
    std::string sql = "UPDATE " + _layout.table + " SET " + assignments + " WHERE id = ?" +
                      std::to_string(_layout.columns.size() + 1) + ";";
    bool found = false;
    // Cleared so that the test below can tell a statement that failed, which leaves a reason, from
    // one that ran but met no row.
    _lastError.clear();
    bool done = _transaction([&] {
        sqlite3_stmt* prepared = statement(sql);
        Reset reset{prepared};
        if (!prepared || !bindRecord(prepared, record)) {
            return false;
        }
        sqlite3_bind_int64(prepared, static_cast<int>(_layout.columns.size() + 1), id);
        // sqlite3_changes() counts the rows changed by the statement itself and not those changed
        // by triggers, so totals kept by triggers do not upset the 1. When no row is met the false
        // makes the owner roll back.
        found = runChange(prepared) && sqlite3_changes(_db) == 1;
        if (!found && _lastError.empty()) {
            _lastError = "there is no record " + std::to_string(id) + " of " + _layout.key;
        }
        return found;
    });
    return done && found;
}

bool RecordTable::remove(std::int64_t id) {
    bool found = false;
    _lastError.clear();
    bool done = _transaction([&] {
        sqlite3_stmt* prepared = statement("DELETE FROM " + _layout.table + " WHERE id = ?1;");
        Reset reset{prepared};
        if (!prepared) {
            return false;
        }
        sqlite3_bind_int64(prepared, 1, id);
        // As in update(), an id that is not there is a failure with a message, not a removal
        // already done.
        found = runChange(prepared) && sqlite3_changes(_db) == 1;
        if (!found && _lastError.empty()) {
            _lastError = "there is no record " + std::to_string(id) + " of " + _layout.key;
        }
        return found;
    });
    return done && found;
}

bool RecordTable::restore(const Row& row) {
    std::string placeholders;
    for (std::size_t i = 1; i <= _layout.columns.size() + 1; ++i) {
        placeholders += (i > 1 ? ", ?" : "?") + std::to_string(i);
    }
    // The id is named as well, so that a removed record comes back under the number it had and
    // takes its old place in newest(). It is bound last, as in update().
    std::string sql =
        "INSERT INTO " + _layout.table + "(" + _columnList + ", id) VALUES(" + placeholders + ");";
    _lastError.clear();
    return _transaction([&] {
        sqlite3_stmt* prepared = statement(sql);
        Reset reset{prepared};
        if (!prepared || !bindRecord(prepared, row.record)) {
            return false;
        }
        sqlite3_bind_int64(prepared, static_cast<int>(_layout.columns.size() + 1), row.id);
        return runChange(prepared);
    });
}

bool RecordTable::replaceAllUnlocked(const nlohmann::json& list) {
    // Clearing and filling rely on the caller's transaction: a failure halfway returns false with
    // some rows already written, and only a rollback brings the old list back.
    if (!clearUnlocked()) {
        return false;
    }
    for (const auto& record : list) {
        if (!appendUnlocked(record)) {
            return false;
        }
    }
    return true;
}

bool RecordTable::clearUnlocked() {
    sqlite3_stmt* prepared = statement("DELETE FROM " + _layout.table + ";");
    Reset reset{prepared};
    return prepared && runChange(prepared);
}

std::int64_t RecordTable::count() const {
    sqlite3_stmt* prepared = statement("SELECT count(*) FROM " + _layout.table + ";");
    Reset reset{prepared};
    // A result of 0 stands for an empty table and for a failed read alike.
    return prepared && sqlite3_step(prepared) == SQLITE_ROW ? sqlite3_column_int64(prepared, 0) : 0;
}

std::int64_t RecordTable::sum(const std::string& column) const {
    for (const auto& declared : _layout.columns) {
        // Only a column marked as summed is looked up in the table of totals; any other is added
        // up by the scan below.
        if (declared.name == column && declared.summed) {
            sqlite3_stmt* prepared =
                statement("SELECT total FROM " + _layout.table + "_totals WHERE name = ?1;");
            Reset reset{prepared};
            if (!prepared) {
                return 0;
            }
            sqlite3_bind_text(prepared, 1, column.data(), static_cast<int>(column.size()), SQLITE_TRANSIENT);
            return sqlite3_step(prepared) == SQLITE_ROW ? sqlite3_column_int64(prepared, 0) : 0;
        }
    }
    // total() adds in floating point and never overflows; the sums the app takes stay far below
    // the 53 bits a double holds exactly.
    sqlite3_stmt* prepared = statement("SELECT total(" + column + ") FROM " + _layout.table + ";");
    Reset reset{prepared};
    // total() gives 0.0 for an empty table, where sum() would give NULL.
    return prepared && sqlite3_step(prepared) == SQLITE_ROW
               ? static_cast<std::int64_t>(sqlite3_column_double(prepared, 0))
               : 0;
}

std::map<std::string, std::int64_t> RecordTable::sumByDate(const std::string& column,
                                                           const std::string& first,
                                                           const std::string& last) const {
    const std::string& date = _layout.dateColumn;
    // BETWEEN takes in both ends: from 2026-03-01 to 2026-03-03 covers the first and the third as
    // well. A date without rows has no entry rather than a 0, and a first later than last gives an
    // empty map.
    sqlite3_stmt* prepared = statement("SELECT " + date + ", total(" + column + ") FROM " + _layout.table +
                                       " WHERE " + date + " BETWEEN ?1 AND ?2 GROUP BY " + date + ";");
    Reset reset{prepared};
    std::map<std::string, std::int64_t> sums;
    if (!prepared) {
        return sums;
    }
    sqlite3_bind_text(prepared, 1, first.data(), static_cast<int>(first.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(prepared, 2, last.data(), static_cast<int>(last.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(prepared) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0));
        sums[text ? text : ""] = static_cast<std::int64_t>(sqlite3_column_double(prepared, 1));
    }
    return sums;
}

RecordTable::Row RecordTable::readRow(sqlite3_stmt* prepared) const {
    Row row;
    row.id = sqlite3_column_int64(prepared, 0);
    row.record = nlohmann::json::object();
    // The SELECTs that feed this name the id first and then _columnList, so the layout's columns
    // start at 1; another order would put values under the wrong names.
    int index = 1;
    for (const auto& column : _layout.columns) {
        if (column.text) {
            // The text is fetched before its byte count, because fetching may convert the value
            // and change its length.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, index));
            row.record[column.name] = std::string(
                text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(prepared, index)));
        } else {
            row.record[column.name] = sqlite3_column_int64(prepared, index);
        }
        ++index;
    }
    return row;
}

std::vector<RecordTable::Row> RecordTable::rows(const std::string& sql, std::int64_t limit,
                                                std::int64_t offset) const {
    sqlite3_stmt* prepared = statement(sql);
    Reset reset{prepared};
    if (!prepared) {
        return {};
    }
    // The SQL passed in has to use ?1 for the limit and ?2 for the offset.
    sqlite3_bind_int64(prepared, 1, limit);
    sqlite3_bind_int64(prepared, 2, offset);
    return collect(prepared);
}

std::vector<RecordTable::Row> RecordTable::collect(sqlite3_stmt* prepared) const {
    std::vector<Row> found;
    int rc;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        found.push_back(readRow(prepared));
    }
    if (rc != SQLITE_DONE) {
        // A damaged page: what was read is given, and the fault is told once per read.
        _lastError = sqlite3_errmsg(_db);
        DebugOutput::writeLine("RecordTable: reading " + _layout.key + " failed: " + _lastError);
    }
    return found;
}

std::optional<RecordTable::Row> RecordTable::find(std::int64_t id) const {
    sqlite3_stmt* prepared =
        statement("SELECT id, " + _columnList + " FROM " + _layout.table + " WHERE id = ?1;");
    Reset reset{prepared};
    if (!prepared) {
        return std::nullopt;
    }
    sqlite3_bind_int64(prepared, 1, id);
    if (sqlite3_step(prepared) != SQLITE_ROW) {
        return std::nullopt;
    }
    return readRow(prepared);
}

std::vector<RecordTable::Row> RecordTable::newest(std::int64_t limit) const {
    return rows(
        "SELECT id, " + _columnList + " FROM " + _layout.table + " ORDER BY id DESC LIMIT ?1 OFFSET ?2;",
        limit, 0);
}

std::vector<RecordTable::Row> RecordTable::byDate(std::int64_t limit, std::int64_t offset) const {
    // Rows of the same date are ordered by id, so the order is fixed and pages do not overlap
    // while the rows stay the same: with a limit of 20, offset 20 begins at the 21st row.
    return rows("SELECT id, " + _columnList + " FROM " + _layout.table + " ORDER BY " + _layout.dateColumn +
                    " DESC, id DESC LIMIT ?1 OFFSET ?2;",
                limit, offset);
}

std::vector<RecordTable::Row> RecordTable::byDateAfter(const std::string& date, std::int64_t id,
                                                       std::int64_t limit) const {
    // Gives what follows a place in the newest-first order: of (03-14, 7), (03-14, 5) and (03-13,
    // 9), asking after (03-14, 7) gives the other two. The place itself need not exist any more,
    // and newer rows added meanwhile do not shift the page as they would with an offset.
    return placed(
        "(" + _layout.dateColumn + ", id) < (?1, ?2) ORDER BY " + _layout.dateColumn + " DESC, id DESC", date,
        id, limit);
}

std::vector<RecordTable::Row> RecordTable::byDateBefore(const std::string& date, std::int64_t id,
                                                        std::int64_t limit) const {
    // Runs upwards from the place, so that the limit keeps its nearest neighbours; a caller
    // showing the newest first has to turn the result round. Of the same three rows, asking before
    // (03-13, 9) gives (03-14, 5) and then (03-14, 7).
    return placed(
        "(" + _layout.dateColumn + ", id) > (?1, ?2) ORDER BY " + _layout.dateColumn + " ASC, id ASC", date,
        id, limit);
}

// A row-value comparison, so that SQLite walks the date index from the place on.
std::vector<RecordTable::Row> RecordTable::placed(const std::string& order, const std::string& date,
                                                  std::int64_t id, std::int64_t limit) const {
    // The text passed in holds both the condition and the ORDER BY and uses ?1 and ?2, which
    // leaves ?3 for the limit.
    sqlite3_stmt* prepared =
        statement("SELECT id, " + _columnList + " FROM " + _layout.table + " WHERE " + order + " LIMIT ?3;");
    Reset reset{prepared};
    if (!prepared) {
        return {};
    }
    sqlite3_bind_text(prepared, 1, date.data(), static_cast<int>(date.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(prepared, 2, id);
    sqlite3_bind_int64(prepared, 3, limit);
    return collect(prepared);
}

std::int64_t RecordTable::dateCount(const RecordTable& other) const {
    // UNION drops duplicates within a table as well as between the two: the 13th and 14th in one
    // and the 14th and 15th in the other count as 3. Both are read through this connection, so
    // they must lie in the same database.
    sqlite3_stmt* prepared =
        statement("SELECT count(*) FROM (SELECT " + _layout.dateColumn + " FROM " + _layout.table +
                  " UNION SELECT " + other._layout.dateColumn + " FROM " + other._layout.table + ");");
    Reset reset{prepared};
    return prepared && sqlite3_step(prepared) == SQLITE_ROW ? sqlite3_column_int64(prepared, 0) : 0;
}

nlohmann::json RecordTable::all() const {
    nlohmann::json list = nlohmann::json::array();
    // A negative limit means no limit in SQLite, so the whole table is read, in the order of the
    // ids.
    for (auto& row :
         rows("SELECT id, " + _columnList + " FROM " + _layout.table + " ORDER BY id LIMIT ?1 OFFSET ?2;", -1,
              0)) {
        list.push_back(std::move(row.record));
    }
    return list;
}

}  // namespace platform
