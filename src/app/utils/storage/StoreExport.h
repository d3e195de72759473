#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Copies the user's data out of a store file for the user to keep or read elsewhere:
//   exportCsv  writes DIR/controlSeries.csv (repeticiones,tiempo,fecha,msFecha) and
//              DIR/controlPeso.csv (peso,fecha,msFecha): a header row, then one record a line in
//              stored order, values as stored; fields holding a comma, a quote or a line break are
//              quoted, with quotes doubled (RFC 4180); lines end with CRLF.
//   exportJson writes one JSON object with every key of the store and its value, and the
//              member FORMAT_KEY with the format's version (see docs/store.md), to a file or,
//              for "-", to standard output.
//
// Files are written whole or not at all, readable and writable by their owner only (mode 0600,
// also when one is replaced). A target that is a symbolic link, a pipe, a device or a folder is
// refused (`refused` is set) and nothing is written anywhere.
//
// The store file is opened read-only and never changed (no write, no checkpoint of its log). A
// missing file, a file that is not a Tornevik store, a store whose making was cut short, or a
// store held by a running app gives a failed result with a message and writes nothing; a store
// path that is no Tornevik store at all is `refused` as well, as the app refuses to open it.
// Nothing throws.
class StoreExport {
public:
    struct Result {
        bool ok = false;
        std::string message;               // what went wrong; empty on success
        std::vector<std::string> written;  // the files written (standard output is not listed)
        bool refused = false;              // a target or the store is no place for this: a usage error
    };

    static constexpr const char* STANDARD_OUTPUT = "-";

    static constexpr const char* SERIES_FILE = "controlSeries.csv";
    static constexpr const char* PESO_FILE = "controlPeso.csv";
    // The JSON export's version member; exports made before it existed lack it.
    static constexpr const char* FORMAT_KEY = "tornevikExport";
    static constexpr int FORMAT_VERSION = 1;

    static Result exportCsv(const std::string& storePath, const std::string& directory);
    static Result exportJson(const std::string& storePath, const std::string& file);

    // Every key of the store file with its value, read without changing the file; nullopt and
    // `error` when it cannot be read, with `refused` set when the path is no store of ours at all
    // (a folder, pipe or device, another program's file, one this user may not read). A row whose
    // value is not valid JSON is left out, as the app would read it as absent.
    static std::optional<std::map<std::string, nlohmann::json>> readStore(const std::string& storePath,
                                                                          std::string& error, bool& refused);

    // One CSV field: a text as it is, quoted when it must be; a number as written in the store.
    static std::string csvField(const nlohmann::json& value);

private:
    static std::string csvTable(const std::vector<const char*>& columns, const nlohmann::json& records);
    static bool writeFile(const std::string& path, const std::string& content, std::string& error);
};
