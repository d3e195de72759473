#include "app/utils/storage/StoreExport.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/io/BoundedFile.h"
#include "platform/io/BoundedJson.h"

namespace {

// "Torn": the application id a Tornevik store file carries (see docs/store.md).
constexpr std::int64_t STORE_APPLICATION_ID = 0x546F726E;

// Closes the connection however the read ends.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// A database with nothing in it, not even its tables: what is left of a store whose making was cut
// short (an empty file, or a log whose first commit never finished).
bool isBlank(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    bool blank =
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) == 0;
    sqlite3_finalize(statement);
    return blank;
}

// A reading that failed because of what the file is (not a database) or may not be (read by this
// user), rather than of something that may pass, such as a busy store or an I/O error.
bool isRefusal(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_AUTH;
}

// Why a path is no place to write an export to; "" when it is missing or a regular file. A link
// is refused too: it would lead the private data somewhere the user did not name.
std::string unfitTarget(const std::string& path) {
    struct stat info {};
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
    refused = false;
    std::error_code fsError;
    struct stat info {};
    if (::stat(storePath.c_str(), &info) != 0) {
        error = "there is no store at " + storePath;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = storePath + " is " + platform::BoundedFile::kindOf(info.st_mode) + ", not a store";
        refused = true;
        return std::nullopt;
    }
    // A read-only reader needs SQLite's shared-memory index next to the file, which the app (holding
    // its store exclusively) never makes; one made here is removed again once the reading is done.
    std::string index = storePath + "-shm";
    bool indexExisted = std::filesystem::exists(index, fsError);
    struct IndexCleanup {
        std::string path;
        bool keep;
        ~IndexCleanup() {
            std::error_code ignored;
            if (!keep) {
                std::filesystem::remove(path, ignored);
            }
        }
    } cleanup{index, indexExisted};
    Connection connection;
    if (sqlite3_open_v2(storePath.c_str(), &connection.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot open " + storePath + ": " + lastError(connection.db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(connection.db, 1000);

    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, "PRAGMA application_id;", -1, &statement, nullptr) != SQLITE_OK) {
        int code = sqlite3_errcode(connection.db);
        error = code == SQLITE_BUSY || code == SQLITE_LOCKED
                    ? "the store " + storePath + " is in use by a running app; close it and export again"
                    : storePath + " is not a readable store: " + lastError(connection.db);
        refused = isRefusal(code);
        return std::nullopt;
    }
    int step = sqlite3_step(statement);
    std::int64_t applicationId = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    int stepCode = sqlite3_errcode(connection.db);
    sqlite3_finalize(statement);
    if (step != SQLITE_ROW) {
        error = stepCode == SQLITE_BUSY || stepCode == SQLITE_LOCKED
                    ? "the store " + storePath + " is in use by a running app; close it and export again"
                    : storePath + " is not a readable store: " + lastError(connection.db);
        refused = isRefusal(stepCode);
        return std::nullopt;
    }
    if (applicationId != STORE_APPLICATION_ID) {
        const bool blank = isBlank(connection.db);
        error = blank
                    ? "the store " + storePath +
                          " was never completed (the app stopped while making it): it holds no data to export"
                    : storePath + " is not a Tornevik store";
        refused = !blank;
        return std::nullopt;
    }

    if (sqlite3_prepare_v2(connection.db, "SELECT key, value FROM entries ORDER BY key;", -1, &statement,
                           nullptr) != SQLITE_OK) {
        error = storePath + " is not a readable store: " + lastError(connection.db);
        return std::nullopt;
    }
    std::map<std::string, nlohmann::json> values;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        if (key == nullptr || text == nullptr) {
            continue;
        }
        std::string ignored;
        auto value = platform::BoundedJson::parse(
            std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1))), ignored);
        if (value && !value->is_null()) {
            values[key] = std::move(*value);
        }
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        error = "reading " + storePath + " failed: " + lastError(connection.db);
        return std::nullopt;
    }
    return values;
}

std::string StoreExport::csvField(const nlohmann::json& value) {
    if (value.is_null()) {
        return "";
    }
    std::string text = value.is_string()
                           ? value.get<std::string>()
                           : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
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
    if (!records.is_array()) {
        return table;
    }
    for (const auto& record : records) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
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
    int fd = mkstemp(partial.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const char* at = content.data();
    std::size_t left = content.size();
    bool written = true;
    while (written && left > 0) {
        ssize_t done = ::write(fd, at, left);
        if (done < 0 && errno == EINTR)
            continue;
        written = done > 0;
        at += written ? done : 0;
        left -= written ? static_cast<std::size_t>(done) : 0;
    }
    written = written && fchmod(fd, S_IRUSR | S_IWUSR) == 0 && fsync(fd) == 0;
    int reason = errno;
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
    if (::stat(directory.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        result.message = "cannot write into " + directory + ": it is " +
                         platform::BoundedFile::kindOf(info.st_mode) + ", not a folder; nothing was written";
        result.refused = true;
        return result;
    }
    std::error_code fsError;
    std::filesystem::create_directories(directory, fsError);
    if (!std::filesystem::is_directory(directory, fsError)) {
        result.message = "cannot make the folder " + directory;
        return result;
    }
    auto records = [&](const char* key) {
        return values->count(key) ? values->at(key) : nlohmann::json::array();
    };
    const std::pair<std::string, std::string> files[] = {
        {SERIES_FILE, csvTable({"repeticiones", "tiempo", "fecha", "msFecha"}, records("controlSeries"))},
        {PESO_FILE, csvTable({"peso", "fecha", "msFecha"}, records("controlPeso"))},
    };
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
    whole[FORMAT_KEY] = FORMAT_VERSION;
    const bool toFile = file != STANDARD_OUTPUT;
    result.message = toFile ? unfitTarget(file) : "";
    if (!result.message.empty()) {
        result.refused = true;
        return result;
    }
    std::error_code fsError;
    auto parent = std::filesystem::path(file).parent_path();
    if (toFile && !parent.empty()) {
        std::filesystem::create_directories(parent, fsError);
    }
    if (!writeFile(file, whole.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                   result.message)) {
        return result;
    }
    if (toFile)
        result.written.push_back(file);
    result.ok = true;
    return result;
}
