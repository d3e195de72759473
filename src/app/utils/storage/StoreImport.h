#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

// Puts the data of a file written by StoreExport::exportJson back into a store file.
//
// The file is read and checked whole before the store is opened: at most MAX_FILE_BYTES long, and
// an export of the form ExportReader checks. A file that fails any check is refused with a
// message naming the first fault, and the store is not opened at all.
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
        STORE_REFUSED,     // the store path holds no store of ours (a folder, another program's
                           // database...); untouched
    };

    struct Result {
        Status status = Status::BAD_FILE;
        std::string message;  // what went wrong, or what was done
        // The program's exit code: 0 imported, 2 a refused file or store path, 1 a store that
        // cannot take it.
        int exitCode() const;
    };

    static constexpr std::uintmax_t MAX_FILE_BYTES = 50u * 1024u * 1024u;
    // The file name that reads the export from standard input.
    static constexpr const char* STANDARD_INPUT = "-";

    static Result importJson(const std::string& file, const std::string& storePath, bool replace);

private:
    static std::optional<std::string> readFile(const std::string& file, std::string& error);
    // At most MAX_FILE_BYTES of the stream; `name` is the source as messages call it.
    static std::optional<std::string> readLimited(std::istream& in, const std::string& name,
                                                  std::string& error);
};
