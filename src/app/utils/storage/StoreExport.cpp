/*
 * Reads a whole store into a map in memory and writes it out as two CSV tables or as one JSON
 * object. Both exports keep the same order: readStore first, then the checks on the target, then
 * writeFile, so a store that cannot be read makes no folder and no file. Each step that stops an
 * export leaves its reason in the result's message, and ok is set only at the very end. The CSV
 * path picks two keys and fixed columns, while the JSON path takes every key that was read.
 */
#include "app/utils/storage/StoreExport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/StoreImport.h"
#include "platform/io/BoundedFile.h"
#include "platform/io/WholeWrite.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// Why a path is no place to write an export to; "" when it is missing or a regular file. A link
// is refused too: it would lead the private data somewhere the user did not name.
std::string unfitTarget(const std::string& path) {
    struct stat info {};
    // lstat describes a link itself, where stat would follow it and report the file behind it. A
    // path that lstat cannot look up passes here, and writeFile reports it if it cannot be
    // written.
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return "";
    }
    return "cannot write " + path + ": it is " + platform::BoundedFile::kindOf(info.st_mode) +
           ", not a file; nothing was written";
}

}  // namespace

std::optional<std::map<std::string, nlohmann::json>> StoreExport::readStore(const std::string& storePath,
                                                                            std::string& error,
                                                                            bool& refused) {
    using Status = platform::KeyValueStore::OpenStatus;
    auto opened = platform::KeyValueStore::openReadOnly(storePath, HistoryTables::layouts());
    refused = opened.status == Status::REFUSED;
    // The missing store marks the failure; the status only picks the message.
    if (!opened.store) {
        switch (opened.status) {
            case Status::IN_USE:
                error = "the store " + storePath + " is in use by a running app; close it and export again";
                break;
            case Status::UNFINISHED:
                error = "the store " + storePath +
                        " was never completed (the app stopped while making it): it holds no data to export";
                break;
            default:
                error = opened.message;
        }
        return std::nullopt;
    }
    std::map<std::string, nlohmann::json> values;
    for (const std::string& key : opened.store->keys()) {
        // A key that yields no value is skipped, so the map can hold fewer entries than keys()
        // lists.
        if (auto value = opened.store->get(key)) {
            values[key] = std::move(*value);
        }
    }
    return values;
}

std::string StoreExport::csvField(const nlohmann::json& value) {
    if (value.is_null()) {
        return "";
    }
    // A string is taken without JSON quotes; other values use their JSON text, so 72 becomes 72.
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default
    // handler would throw.
    std::string text = value.is_string()
                           ? value.get<std::string>()
                           : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    // The text is wrapped in quotes and each quote inside is doubled: 5" tall becomes "5"" tall".
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string StoreExport::csvTable(const std::vector<const char*>& columns, const nlohmann::json& records) {
    std::string table;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        table += i ? "," : "";
        table += columns[i];
    }
    table += "\r\n";
    // A value that is not an array gives a table with the header row alone.
    if (!records.is_array()) {
        return table;
    }
    for (const auto& record : records) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // A missing field, or a record that is not an object, leaves its cell empty but keeps
            // the comma, so columns stay aligned: peso 72 and msFecha 0 without fecha give 72,,0.
            auto field = record.is_object() ? record.find(columns[i]) : record.end();
            table += i ? "," : "";
            if (field != record.end()) {
                table += csvField(*field);
            }
        }
        table += "\r\n";
    }
    return table;
}

bool StoreExport::writeFile(const std::string& path, const std::string& content, std::string& error) {
    if (path == STANDARD_OUTPUT) {
        // fwrite may only fill the stream's buffer, so a full disk or closed pipe can first show
        // at the flush; both must succeed.
        if (std::fwrite(content.data(), 1, content.size(), stdout) != content.size() ||
            std::fflush(stdout) != 0) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    // Written to a file of its own next to the target, readable by the owner only (the data holds
    // an e-mail address and weights), and renamed over the target once it is whole, so that a
    // failed export never leaves half a file.
    std::string partial = path + ".partial-XXXXXX";
    // mkstemp replaces the X's in partial itself, so the rename and unlink below use the real
    // name. Sharing the target's folder keeps the rename within one file system.
    int fd = mkstemp(partial.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = platform::WholeWrite::to(fd, content.data(), content.size());
    // The chain stops at the first failing step, which keeps that step's errno. The data is synced
    // before the rename, so that a crash cannot leave the target's name on content that never
    // reached the disk.
    written = written && fchmod(fd, S_IRUSR | S_IWUSR) == 0 && fsync(fd) == 0;
    // Kept now because close may change errno.
    int reason = errno;
    // close stands first in the condition so that it runs even when writing has failed; otherwise
    // the descriptor would leak.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : reason);
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

StoreExport::Result StoreExport::exportCsv(const std::string& storePath, const std::string& directory) {
    Result result;
    auto values = readStore(storePath, result.message, result.refused);
    if (!values) {
        return result;
    }
    // Something other than a folder at the path is a target the user got wrong, as for --json.
    struct stat info {};
    // stat follows links, so a link to a folder is accepted as the directory, unlike a link in
    // place of one of the files.
    if (::stat(directory.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        result.message = "cannot write into " + directory + ": it is " +
                         platform::BoundedFile::kindOf(info.st_mode) + ", not a folder; nothing was written";
        result.refused = true;
        return result;
    }
    std::error_code fsError;
    std::filesystem::create_directories(directory, fsError);
    // The outcome is judged by whether a folder is there now, not by the error of
    // create_directories, so an existing folder passes.
    if (!std::filesystem::is_directory(directory, fsError)) {
        result.message = "cannot make the folder " + directory;
        return result;
    }
    // A key the store lacks counts as an empty list, which still produces a file with its header
    // row.
    auto records = [&](const char* key) {
        return values->count(key) ? values->at(key) : nlohmann::json::array();
    };
    const std::pair<std::string, std::string> files[] = {
        {SERIES_FILE, csvTable({"repeticiones", "tiempo", "fecha", "msFecha"}, records("controlSeries"))},
        {PESO_FILE, csvTable({"peso", "fecha", "msFecha"}, records("controlPeso"))},
    };
    // Both targets are checked before either is written, so an unfit second one does not leave a
    // lone first file. A fit target also sets the message back to empty.
    for (const auto& file : files) {
        result.message = unfitTarget((std::filesystem::path(directory) / file.first).string());
        if (!result.message.empty()) {
            result.refused = true;
            return result;
        }
    }
    for (const auto& [name, content] : files) {
        std::string path = (std::filesystem::path(directory) / name).string();
        if (!writeFile(path, content, result.message)) {
            return result;
        }
        // Added after each success: if the second file fails, the result still lists the first.
        result.written.push_back(path);
    }
    result.ok = true;
    return result;
}

StoreExport::Result StoreExport::exportJson(const std::string& storePath, const std::string& file) {
    Result result;
    auto values = readStore(storePath, result.message, result.refused);
    if (!values) {
        return result;
    }
    nlohmann::json whole = nlohmann::json::object();
    for (const auto& [key, value] : *values) {
        whole[key] = value;
    }
    // Set after the store's keys are copied, so the version wins over a stored key of the same
    // name.
    whole[FORMAT_KEY] = FORMAT_VERSION;
    const bool toFile = file != STANDARD_OUTPUT;
    // Standard output has no path to check.
    result.message = toFile ? unfitTarget(file) : "";
    if (!result.message.empty()) {
        result.refused = true;
        return result;
    }
    std::error_code fsError;
    auto parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent and needs no folder. An error here is not examined: writeFile
    // then fails to create its partial file and reports why.
    if (toFile && !parent.empty()) {
        std::filesystem::create_directories(parent, fsError);
    }
    std::string text = whole.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Only what an import reads back is written: an export is a copy to restore from.
    if (text.size() > StoreImport::MAX_FILE_BYTES) {
        result.message = "the export of " + storePath + " would be " + std::to_string(text.size() >> 20) +
                         " MB, more than an import reads back (" +
                         std::to_string(StoreImport::MAX_FILE_BYTES >> 20) +
                         " MB); nothing was written (export --csv has no such limit)";
        return result;
    }
    if (!writeFile(file, text, result.message)) {
        return result;
    }
    if (toFile)
        result.written.push_back(file);
    result.ok = true;
    return result;
}
