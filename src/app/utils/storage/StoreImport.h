#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Puts the data of a file written by StoreExport::exportJson back into a store file.
//
// The file is read and checked whole before the store is opened: it must be a JSON object of
// the app's store keys, each value of the form the app stores (32-bit whole numbers within
// range, finite reals, texts, the ten flags, records with exactly their fields), at most
// MAX_FILE_BYTES long and nested at most MAX_DEPTH deep, and of a format version this build
// reads (StoreExport::FORMAT_VERSION or older; a file without a version is an older export). A
// file that fails any check is refused with a message naming the first fault, and the store is
// not opened at all.
//
// A store that already holds keys is only replaced when asked to; the old keys are then removed.
// Every key is written in one transaction: the store holds either all of the file or what it
// held before. Nothing throws.
class StoreImport {
public:
    enum class Status {
        IMPORTED,
        BAD_FILE,          // the file is not an export this build reads; the store is untouched
        STORE_HOLDS_DATA,  // the store has keys and replacing was not asked for; untouched
        STORE_FAILED,      // the store cannot be opened or written; it holds what it held
    };

    struct Result {
        Status status = Status::BAD_FILE;
        std::string message;  // what went wrong, or what was done
        // The program's exit code: 0 imported, 2 a refused file, 1 a store that cannot take it.
        int exitCode() const;
    };

    static constexpr std::uintmax_t MAX_FILE_BYTES = 50u * 1024u * 1024u;
    static constexpr int MAX_DEPTH = 16;

    static Result importJson(const std::string& file, const std::string& storePath, bool replace);

    // The keys and values of an export's text (the version member left out), or nullopt and
    // `error` naming what is wrong.
    static std::optional<std::map<std::string, nlohmann::json>> parseExport(const std::string& text,
                                                                            std::string& error);

private:
    // The form of a stored value or of a record's field.
    enum class Kind { INT32, REAL, TEXT };
    using Fields = std::map<std::string, Kind>;

    static std::optional<std::string> readFile(const std::string& file, std::string& error);
    // "" when no list or record lies deeper than MAX_DEPTH, else the fault with its byte;
    // counted on the text, so that a deep document is never built.
    static std::string checkDepth(const std::string& text);
    static std::string checkVersion(const nlohmann::json& version);
    // Checks one stored key's value and brings whole numbers into integer form; returns "" or
    // the fault, naming the place ("controlSeries[2].tiempo").
    static std::string checkValue(const std::string& key, nlohmann::json& value);
    static std::string checkRecord(const std::string& where, nlohmann::json& record, const Fields& fields);
    static std::string checkList(const std::string& where, nlohmann::json& list, const Fields& fields);
    static std::string checkField(const std::string& where, Kind kind, nlohmann::json& value);
    static std::string checkFlags(const std::string& where, const nlohmann::json& value);
};
