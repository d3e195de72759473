/*
 * Loads an export into memory, has ExportReader check it and turn it into keys and values, and
 * only then opens the store and swaps its contents. The order matters: a bad file is turned down
 * before the store is touched, and the old contents are copied before they are cleared. From then
 * on each failure goes through restore, which refills the store's memory from that copy. The file
 * and standard input share readLimited, so the same size limit holds for both.
 */
#include "app/utils/storage/StoreImport.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/utils/storage/ExportReader.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/StoreExport.h"
#include "platform/io/BoundedFile.h"
#include "platform/storage/KeyValueStore.h"

using nlohmann::json;

namespace {

std::string megabytes(std::uintmax_t bytes) {
    // Rounds up, so a file one byte over 50 MB is reported as 51 MB and not as the limit it
    // exceeds.
    return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

}  // namespace

int StoreImport::Result::exitCode() const {
    switch (status) {
        case Status::IMPORTED:
            return 0;
        case Status::BAD_FILE:
        case Status::STORE_REFUSED:
            return 2;
        case Status::STORE_HOLDS_DATA:
        case Status::STORE_FAILED:
            return 1;
    }
    // Reached only by a value outside the enum; it counts as a failure.
    return 1;
}

std::optional<std::string> StoreImport::readFile(const std::string& file, std::string& error) {
    if (file == STANDARD_INPUT) {
        return readLimited(std::cin, "the standard input", error);
    }
    struct stat info {};
    // stat follows links, so a link to a regular file can be imported.
    if (::stat(file.c_str(), &info) != 0) {
        error = "there is no file " + file;
        return std::nullopt;
    }
    // Checked before opening, since opening a pipe could wait for a writer without end.
    if (!S_ISREG(info.st_mode)) {
        error = "cannot import " + file + ": it is " + platform::BoundedFile::kindOf(info.st_mode) +
                ", not a file";
        return std::nullopt;
    }
    std::uintmax_t size = static_cast<std::uintmax_t>(info.st_size);
    // Turns down an oversized file without reading it.
    if (size > MAX_FILE_BYTES) {
        error = file + " is " + megabytes(size) + ", larger than an export can be (" +
                megabytes(MAX_FILE_BYTES) + ")";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    // The limit holds once more while reading: the file may have grown since its size was taken.
    return readLimited(in, file, error);
}

std::optional<std::string> StoreImport::readLimited(std::istream& in, const std::string& name,
                                                    std::string& error) {
    constexpr std::size_t PIECE = 1 << 16;
    std::string text;
    // The test is <= so that a stream of exactly 50 MB gets one more read: if that finds nothing,
    // the text passes; if it finds a single byte, the size exceeds the limit and is refused below.
    // The text thus grows at most one piece past the limit.
    while (in && text.size() <= MAX_FILE_BYTES) {
        std::size_t start = text.size();
        text.resize(start + PIECE);
        in.read(text.data() + start, PIECE);
        // Cuts off the part of the piece that was not filled, as on the last, short read.
        text.resize(start + static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() means a read error; a short last read sets the end and fail bits in normal use.
    if (in.bad()) {
        error = "cannot read " + name;
        return std::nullopt;
    }
    if (text.size() > MAX_FILE_BYTES) {
        error = name + " is larger than an export can be (" + megabytes(MAX_FILE_BYTES) + ")";
        return std::nullopt;
    }
    return text;
}

StoreImport::Result StoreImport::importJson(const std::string& file, const std::string& storePath,
                                            bool replace) {
    Result result;
    std::string error;
    auto text = readFile(file, error);
    const std::string source = file == STANDARD_INPUT ? "the standard input" : file;
    // The reader runs only when there is text, so error holds the reason of whichever step failed.
    auto values = text ? ExportReader::read(*text, error) : std::nullopt;
    if (!values) {
        result.status = Status::BAD_FILE;
        // With text present the fault lies in its content and the source is named here; otherwise
        // readFile's message already names it.
        result.message = text ? source + " is not an export of tornevik's data: " + error : error;
        return result;
    }
    // Frees the raw text, up to 50 MB, which the parsed values no longer need.
    text.reset();

    platform::KeyValueStore::OpenResult opened =
        platform::KeyValueStore::open(storePath, HistoryTables::layouts());
    if (!opened.store) {
        result.status = opened.status == platform::KeyValueStore::OpenStatus::REFUSED ? Status::STORE_REFUSED
                                                                                      : Status::STORE_FAILED;
        result.message =
            opened.message.empty() ? "the store " + storePath + " cannot be opened" : opened.message;
        return result;
    }
    platform::KeyValueStore& store = *opened.store;
    // A full copy of the old contents, used both to see whether the store is empty and to undo a
    // failed import.
    std::map<std::string, json> before;
    for (const std::string& key : store.keys()) {
        before[key] = *store.get(key);
    }
    // An empty store needs no permission to be filled, whatever replace says.
    if (!before.empty() && !replace) {
        result.status = Status::STORE_HOLDS_DATA;
        result.message = "the store " + storePath +
                         " already holds data; give --replace to replace it with the data of " + source;
        return result;
    }

    // Everything is one flush, one transaction. Should it fail, memory is put back as it was, so
    // that the store's closing flush can only write what the store held before.
    auto restore = [&store, &before] {
        store.clear();
        for (const auto& [key, value] : before) {
            store.set(key, value);
        }
    };
    // Clearing first removes old keys that the file does not have; setting alone would leave them
    // beside the new ones.
    store.clear();
    for (const auto& [key, value] : *values) {
        if (!store.set(key, value)) {
            restore();
            result.status = Status::STORE_FAILED;
            result.message = "the value of " + key + " cannot be stored: " + store.lastError();
            return result;
        }
    }
    if (!store.flush()) {
        // Copied before restore, whose own calls on the store could change the last error.
        std::string why = store.lastError();
        restore();
        result.status = Status::STORE_FAILED;
        result.message =
            "the store " + storePath + " could not be written (" + why + "); it holds what it held";
        return result;
    }
    result.status = Status::IMPORTED;
    result.message = "the store " + storePath + " now holds the data of " + source;
    // The import succeeded, but the store's note about its recovery is passed on to the user.
    if (opened.status == platform::KeyValueStore::OpenStatus::RECOVERED) {
        result.message += " (" + opened.message + ")";
    }
    return result;
}
