#pragma once

#include <string>
#include <vector>

namespace platform {

// A list-valued key of a KeyValueStore whose records are kept as rows of a table of their own,
// one column per record field, indexed by a date column, instead of one JSON text. The store
// still offers the whole list under `key` (get, set, keys, export), and RecordTable the rows.
struct RecordLayout {
    struct Column {
        std::string name;
        bool text = false;  // a TEXT column; otherwise a whole number (INTEGER)
        // A whole-number column whose total over all rows is kept up to date by the database
        // itself (a table of totals and triggers), so that reading it costs no scan.
        bool summed = false;
    };

    std::string key;    // the store key the list is known by ("controlSeries")
    std::string table;  // the SQL table that holds its records
    std::vector<Column> columns;
    std::string dateColumn;  // a TEXT column of sortable dates ("2026-03-14"), indexed
};

}  // namespace platform
