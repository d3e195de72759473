#include "app/utils/storage/StoreImport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/StoreExport.h"
#include "platform/storage/KeyValueStore.h"

using nlohmann::json;

namespace {

// A value as the message shows it: short, and printable whatever the file held.
std::string shown(const json& value) {
    constexpr std::size_t LONGEST = 40;
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    return text.size() > LONGEST ? text.substr(0, LONGEST) + "..." : text;
}

std::string megabytes(std::uintmax_t bytes) {
    return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

}  // namespace

int StoreImport::Result::exitCode() const {
    switch (status) {
        case Status::IMPORTED:
            return 0;
        case Status::BAD_FILE:
            return 2;
        case Status::STORE_HOLDS_DATA:
        case Status::STORE_FAILED:
            return 1;
    }
    return 1;
}

std::optional<std::string> StoreImport::readFile(const std::string& file, std::string& error) {
    std::error_code fsError;
    if (!std::filesystem::is_regular_file(file, fsError)) {
        error = "there is no file " + file;
        return std::nullopt;
    }
    std::uintmax_t size = std::filesystem::file_size(file, fsError);
    if (!fsError && size > MAX_FILE_BYTES) {
        error = file + " is " + megabytes(size) + ", larger than an export can be (" +
                megabytes(MAX_FILE_BYTES) + ")";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    // Read with the limit once more: the file may have grown since its size was taken.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_FILE_BYTES) {
        error = file + " is larger than an export can be (" + megabytes(MAX_FILE_BYTES) + ")";
        return std::nullopt;
    }
    return text;
}

std::string StoreImport::checkDepth(const std::string& text) {
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inText) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) {
                return "lists and records are nested deeper than " + std::to_string(MAX_DEPTH) +
                       " levels (at byte " + std::to_string(i + 1) + ")";
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return "";
}

std::string StoreImport::checkVersion(const json& version) {
    // JSON's whole numbers from 0 up are read as unsigned.
    if (!version.is_number_unsigned() || version.get<std::uint64_t>() < 1) {
        return std::string("its format version \"") + StoreExport::FORMAT_KEY +
               "\" must be a whole number from 1, not " + shown(version);
    }
    if (version.get<std::uint64_t>() > std::uint64_t(StoreExport::FORMAT_VERSION)) {
        return "it is of format version " + shown(version) + ", newer than this tornevik reads (up to " +
               std::to_string(StoreExport::FORMAT_VERSION) + ")";
    }
    return "";
}

std::string StoreImport::checkField(const std::string& where, Kind kind, json& value) {
    switch (kind) {
        case Kind::TEXT:
            return value.is_string() ? "" : where + " must be a text, not " + shown(value);
        case Kind::REAL:
            if (!value.is_number()) {
                return where + " must be a number, not " + shown(value);
            }
            if (!std::isfinite(value.get<double>())) {
                return where + " is " + shown(value) + ", outside the range of a stored number";
            }
            return "";
        case Kind::INT32: {
            if (!value.is_number()) {
                return where + " must be a whole number, not " + shown(value);
            }
            constexpr double LOW = std::numeric_limits<std::int32_t>::min();
            constexpr double HIGH = std::numeric_limits<std::int32_t>::max();
            bool inRange = false;
            if (value.is_number_unsigned()) {
                inRange = value.get<std::uint64_t>() <= std::uint64_t(HIGH);
            } else if (value.is_number_integer()) {
                inRange = value.get<std::int64_t>() >= LOW && value.get<std::int64_t>() <= HIGH;
            } else {
                double real = value.get<double>();
                if (std::isfinite(real) && std::trunc(real) != real) {
                    return where + " must be a whole number, not " + shown(value);
                }
                inRange = real >= LOW && real <= HIGH;
            }
            if (!inRange) {
                return where + " is " + shown(value) + ", outside the stored range -2147483648 to 2147483647";
            }
            value = static_cast<std::int32_t>(value.get<double>());
            return "";
        }
    }
    return "";
}

std::string StoreImport::checkRecord(const std::string& where, json& record, const Fields& fields) {
    if (!record.is_object()) {
        return where + " must be a record, not " + shown(record);
    }
    for (auto& [name, value] : record.items()) {
        if (fields.count(name) == 0) {
            return where + " has the field \"" + name + "\", which it does not have in the store";
        }
    }
    for (const auto& [name, kind] : fields) {
        auto field = record.find(name);
        if (field == record.end()) {
            return where + " lacks the field \"" + name + "\"";
        }
        std::string fault = checkField(where + "." + name, kind, *field);
        if (!fault.empty()) {
            return fault;
        }
    }
    return "";
}

std::string StoreImport::checkList(const std::string& where, json& list, const Fields& fields) {
    if (!list.is_array()) {
        return where + " must be a list, not " + shown(list);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string fault = checkRecord(where + "[" + std::to_string(i) + "]", list[i], fields);
        if (!fault.empty()) {
            return fault;
        }
    }
    return "";
}

std::string StoreImport::checkFlags(const std::string& where, const json& value) {
    if (!value.is_array() || value.size() != std::size_t(LocalStorage::TOTAL_LOGROS)) {
        return where + " must be a list of " + std::to_string(LocalStorage::TOTAL_LOGROS) +
               " true or false flags";
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_boolean()) {
            return where + "[" + std::to_string(i) + "] must be true or false, not " + shown(value[i]);
        }
    }
    return "";
}

std::string StoreImport::checkValue(const std::string& key, json& value) {
    static const Fields SERIE = {{"repeticiones", Kind::INT32},
                                 {"tiempo", Kind::INT32},
                                 {"fecha", Kind::TEXT},
                                 {"msFecha", Kind::INT32}};
    static const Fields PESO = {{"peso", Kind::INT32}, {"fecha", Kind::TEXT}, {"msFecha", Kind::INT32}};
    static const Fields BASIC_DATA = {{"peso", Kind::REAL}, {"email", Kind::TEXT}, {"fecha", Kind::TEXT}};
    static const std::map<std::string, Kind> PLAIN = {
        {LocalStorage::KEY_LOGIN_METHOD, Kind::TEXT},   {LocalStorage::KEY_CANT_RUTINAS, Kind::INT32},
        {LocalStorage::KEY_REGISTRO_DIAS, Kind::INT32}, {LocalStorage::KEY_PESO_IDEAL, Kind::REAL},
        {LocalStorage::KEY_PESO_ACTUAL, Kind::REAL},    {LocalStorage::KEY_SUBIR_O_BAJAR, Kind::TEXT},
    };
    if (key == LocalStorage::KEY_SERIES) {
        return checkList(key, value, SERIE);
    }
    if (key == LocalStorage::KEY_PESO) {
        return checkList(key, value, PESO);
    }
    if (key == LocalStorage::KEY_BASIC_DATA) {
        return checkRecord(key, value, BASIC_DATA);
    }
    if (key == LocalStorage::KEY_LOGROS) {
        return checkFlags(key, value);
    }
    auto plain = PLAIN.find(key);
    if (plain == PLAIN.end()) {
        return "it has the key \"" + key + "\", which the app does not store";
    }
    return checkField(key, plain->second, value);
}

std::optional<std::map<std::string, json>> StoreImport::parseExport(const std::string& text,
                                                                    std::string& error) {
    error = checkDepth(text);
    if (!error.empty()) {
        return std::nullopt;
    }
    json whole;
    try {
        whole = json::parse(text);
    } catch (const json::parse_error& fault) {
        error = fault.byte > text.size()
                    ? "it ends before its JSON is complete (cut off after byte " +
                          std::to_string(text.size()) + " before its JSON is complete: is the file cut off?"
                    : "it is not JSON (a syntax error at byte " + std::to_string(fault.byte) + ")";
        return std::nullopt;
    } catch (const json::exception&) {
        // The parser's one other fault: a number beyond the range of a double.
        error = "it holds a number outside the range of a stored number";
        return std::nullopt;
    }
    if (!whole.is_object()) {
        error = std::string("it holds a JSON ") + whole.type_name() + ", not the record of an export";
        return std::nullopt;
    }
    std::map<std::string, json> values;
    for (auto& [key, value] : whole.items()) {
        error = key == StoreExport::FORMAT_KEY ? checkVersion(value) : checkValue(key, value);
        if (!error.empty()) {
            return std::nullopt;
        }
        if (key != StoreExport::FORMAT_KEY) {
            values[key] = std::move(value);
        }
    }
    return values;
}

StoreImport::Result StoreImport::importJson(const std::string& file, const std::string& storePath,
                                            bool replace) {
    Result result;
    std::string error;
    auto text = readFile(file, error);
    auto values = text ? parseExport(*text, error) : std::nullopt;
    if (!values) {
        result.status = Status::BAD_FILE;
        result.message = text ? file + " is not an export of tornevik's data: " + error : error;
        return result;
    }
    text.reset();

    platform::KeyValueStore::OpenResult opened = platform::KeyValueStore::open(storePath);
    if (!opened.store) {
        result.status = Status::STORE_FAILED;
        result.message =
            opened.message.empty() ? "the store " + storePath + " cannot be opened" : opened.message;
        return result;
    }
    platform::KeyValueStore& store = *opened.store;
    std::map<std::string, json> before;
    for (const std::string& key : store.keys()) {
        before[key] = *store.get(key);
    }
    if (!before.empty() && !replace) {
        result.status = Status::STORE_HOLDS_DATA;
        result.message = "the store " + storePath +
                         " already holds data; give --replace to replace it with the data of " + file;
        return result;
    }

    // Everything is one flush, one transaction. Should it fail, memory is put back as it was, so
    // that the store's closing flush can only write what the file held before.
    auto restore = [&store, &before] {
        store.clear();
        for (const auto& [key, value] : before) {
            store.set(key, value);
        }
    };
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
        std::string why = store.lastError();
        restore();
        result.status = Status::STORE_FAILED;
        result.message =
            "the store " + storePath + " could not be written (" + why + "); it holds what it held";
        return result;
    }
    result.status = Status::IMPORTED;
    result.message = "the store " + storePath + " now holds the data of " + file;
    if (opened.status == platform::KeyValueStore::OpenStatus::RECOVERED) {
        result.message += " (" + opened.message + ")";
    }
    return result;
}
