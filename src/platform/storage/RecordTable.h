#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/RecordLayout.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The rows of one list-valued key of a KeyValueStore (see RecordLayout), read and changed one
// record at a time so that nothing has to hold or rewrite the whole list. A record is a JSON
// object with exactly the layout's fields: a text for a TEXT column, a whole number otherwise.
//
// Every change is one durable transaction of its own, taken together with whatever the store
// has pending; it returns false, changing nothing, when the record does not fit the layout or
// the file refuses the write (lastError() says why). Reads see what is committed.
// Rows keep the order they were added in; `id` names a row for as long as it lives.
class RecordTable {
public:
    struct Row {
        std::int64_t id = 0;
        nlohmann::json record;
    };
    // Runs a change inside one transaction; the store provides it.
    using Transaction = std::function<bool(const std::function<bool()>&)>;

    RecordTable(sqlite3* db, RecordLayout layout, Transaction transaction);
    ~RecordTable();
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    const RecordLayout& layout() const { return _layout; }
    // Why `record` does not fit the layout; empty when it does.
    std::string misfit(const nlohmann::json& record) const;

    std::optional<std::int64_t> append(const nlohmann::json& record);
    bool update(std::int64_t id, const nlohmann::json& record);
    bool remove(std::int64_t id);
    // Puts a removed row back under its old id, so that it takes its old place in the order.
    bool restore(const Row& row);

    std::int64_t count() const;
    // The total of a column over all rows: read from the kept totals for a summed column.
    std::int64_t sum(const std::string& column) const;
    // The sum of `column` per date from `first` to `last` (both included, compared as texts).
    std::map<std::string, std::int64_t> sumByDate(const std::string& column, const std::string& first,
                                                  const std::string& last) const;
    std::optional<Row> find(std::int64_t id) const;
    // The last `limit` rows added, the newest first.
    std::vector<Row> newest(std::int64_t limit) const;
    // `limit` rows from `offset` in date order, the latest date first and, within a day, the
    // newest first.
    std::vector<Row> byDate(std::int64_t limit, std::int64_t offset) const;
    // Up to `limit` rows that byDate() gives after the place (date, id), the nearest first: rows of
    // earlier dates, and of `date` itself those with a smaller id. A place need not hold a row, so
    // a reader can go on from a row that was removed. Reads through the date index, at a cost that
    // does not grow with the rows before the place.
    std::vector<Row> byDateAfter(const std::string& date, std::int64_t id, std::int64_t limit) const;
    // The same towards the latest date: the rows byDate() gives before the place, the nearest first.
    std::vector<Row> byDateBefore(const std::string& date, std::int64_t id, std::int64_t limit) const;
    // How many different dates the rows of this table and of `other` have together (`other` lives
    // in the same store).
    std::int64_t dateCount(const RecordTable& other) const;
    // Every record in the order added, as a JSON list.
    nlohmann::json all() const;

    // For the store's own transactions (flush, migration): no transaction of their own.
    bool appendUnlocked(const nlohmann::json& record);
    bool replaceAllUnlocked(const nlohmann::json& list);
    bool clearUnlocked();
    const std::string& lastError() const { return _lastError; }
    // Why the store refused the last change's transaction (the disk, a lock).
    void noteError(const std::string& error) const { _lastError = error; }

private:
    sqlite3_stmt* statement(const std::string& sql) const;
    bool bindRecord(sqlite3_stmt* statement, const nlohmann::json& record) const;
    Row readRow(sqlite3_stmt* statement) const;
    std::vector<Row> rows(const std::string& sql, std::int64_t limit, std::int64_t offset) const;
    std::vector<Row> placed(const std::string& order, const std::string& date, std::int64_t id,
                            std::int64_t limit) const;
    // Steps a bound statement to its end.
    std::vector<Row> collect(sqlite3_stmt* statement) const;
    bool runChange(sqlite3_stmt* statement) const;

    sqlite3* _db;
    RecordLayout _layout;
    Transaction _transaction;
    std::string _columnList;  // "a, b, c"
    // Prepared once for the life of the table, by SQL text.
    mutable std::map<std::string, sqlite3_stmt*> _statements;
    mutable std::string _lastError;
};

}  // namespace platform
