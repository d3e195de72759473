/*
 * Reads the text of an export into a map of store values, refusing it at the first fault with a
 * message. read() runs the JSON parser with the reader as its event handler: key() refuses unknown
 * names before their values are read, and place() and close() build the tree in _root and have
 * checkPlaced() look at what was just added. Once a member of the record is complete, checkValue()
 * checks it whole by its key. A fault goes through refuse(), whose false stops the parser.
 */
#include "app/utils/storage/ExportReader.h"

#include <cmath>
#include <limits>
#include <new>

#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/StoreExport.h"

using nlohmann::json;

namespace {

// A value as the message shows it: short, and printable whatever the file held.
std::string shown(const json& value) {
    constexpr std::size_t LONGEST = 40;
    // Non-ASCII characters come out as escapes and invalid UTF-8 is replaced, so dump() does not
    // throw on bad text and the cut at 40 bytes cannot split a multi-byte character.
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    return text.size() > LONGEST ? text.substr(0, LONGEST) + "..." : text;
}

}  // namespace

std::optional<std::map<std::string, json>> ExportReader::read(const std::string& text, std::string& error) {
    ExportReader reader(text.size());
    bool parsed = false;
    try {
        parsed = json::sax_parse(text, &reader);
    } catch (const std::bad_alloc&) {
        reader.refuse("it is too large to be read into memory");
    }
    if (!parsed || !reader._fault.empty()) {
        error = reader._fault.empty() ? "it cannot be read as JSON" : reader._fault;
        return std::nullopt;
    }
    // A lone value such as 5 gets through checkPlaced(), which at depth 0 refuses just arrays, and
    // is caught here.
    if (!reader._root.is_object()) {
        error = std::string("it holds a JSON ") + reader._root.type_name() + ", not the record of an export";
        return std::nullopt;
    }
    std::map<std::string, json> values;
    // Values are moved out of the tree, and the format version is left behind because it describes
    // the file and is no store value.
    for (auto& [key, value] : reader._root.items()) {
        if (key != StoreExport::FORMAT_KEY) {
            values[key] = std::move(value);
        }
    }
    return values;
}

bool ExportReader::null() {
    return place(nullptr, false);
}

bool ExportReader::boolean(bool value) {
    return place(value, false);
}

bool ExportReader::number_integer(number_integer_t value) {
    return place(value, false);
}

bool ExportReader::number_unsigned(number_unsigned_t value) {
    return place(value, false);
}

bool ExportReader::number_float(number_float_t value, const string_t&) {
    return place(value, false);
}

bool ExportReader::string(string_t& value) {
    return place(std::move(value), false);
}

bool ExportReader::binary(binary_t&) {
    return refuse("it holds binary data");
}

bool ExportReader::start_object(std::size_t) {
    return place(json::object(), true);
}

bool ExportReader::start_array(std::size_t) {
    return place(json::array(), true);
}

bool ExportReader::end_object() {
    return close();
}

bool ExportReader::end_array() {
    return close();
}

bool ExportReader::key(string_t& name) {
    _name = name;
    const std::size_t depth = _open.size();
    // At depth 1 the name is a member of the record: it becomes _member, which the checks of
    // deeper values go by, and the element count starts again.
    if (depth == 1) {
        _member = name;
        _elements = 0;
        std::string fault = unknownKey(name);
        return fault.empty() || refuse(fault);
    }
    // A field of basicData, or of a record in a list: one the record has.
    const Fields* fields = recordFields(_member);
    if (fields && fields->count(name) == 0) {
        // Depth 3 is a record inside a list, and _elements counts the records already closed, so
        // the third record is named [2].
        std::string where = depth == 3 ? _member + "[" + std::to_string(_elements) + "]" : _member;
        return refuse(where + " has the field \"" + name + "\", which it does not have in the store");
    }
    return true;
}

bool ExportReader::parse_error(std::size_t position, const std::string&, const json::exception& fault) {
    // 406: a number beyond the range of a double.
    if (fault.id == 406) {
        return refuse("it holds a number outside the range of a stored number (at byte " +
                      std::to_string(position) + ")");
    }
    // The parser counts the end of the input as one more character, so a text of 20 bytes that
    // stops early fails at byte 21.
    return refuse(position > _textSize
                      ? "it ends at byte " + std::to_string(_textSize) +
                            " before its JSON is complete: is the file cut off?"
                      : "it is not JSON (a syntax error at byte " + std::to_string(position) + ")");
}

// Keeps the first fault and drops later ones. The result is false so that a handler can return it
// straight to the parser, which then stops.
bool ExportReader::refuse(std::string fault) {
    if (_fault.empty()) {
        _fault = std::move(fault);
    }
    return false;
}

bool ExportReader::place(json value, bool opens) {
    // Depth is the number of containers open around the value: in {"a": [5]} the list is placed at
    // depth 1 and the 5 at depth 2.
    const std::size_t depth = _open.size();
    json* slot = &_root;
    if (_open.empty()) {
        _root = std::move(value);
    } else if (_open.back()->is_array()) {
        _open.back()->push_back(std::move(value));
        slot = &_open.back()->back();
    } else {
        slot = &(*_open.back())[_name];
        *slot = std::move(value);
    }
    // Checked after it is stored, because checkField() may rewrite a number where it lies.
    std::string fault = checkPlaced(depth, *slot, opens);
    if (!fault.empty()) {
        return refuse(fault);
    }
    if (opens) {
        // The pointer stays valid while it is open: a list grows just when it is the innermost
        // open container, and then none of its elements is in _open.
        _open.push_back(slot);
    }
    return true;
}

bool ExportReader::close() {
    json* closed = _open.back();
    // Popped first, so that the size is again the depth at which the container was placed; opens
    // is false below because the container is now complete.
    _open.pop_back();
    std::string fault = checkPlaced(_open.size(), *closed, false);
    return fault.empty() || refuse(fault);
}

// A container comes here twice, with opens true while it is still empty and false when it is
// complete; a plain value comes once, with false. An empty result means no fault.
std::string ExportReader::checkPlaced(std::size_t depth, json& value, bool opens) {
    if (depth == 0) {
        return opens && value.is_array() ? "it holds a JSON array, not the record of an export" : "";
    }
    if (depth == 1) {
        // A member is complete: checked whole, its numbers brought into form where they lie.
        return opens ? "" : checkValue(_member, value);
    }
    // Inside a member only what keeps memory in check: no list or record where the member has
    // none, no more flags than the app keeps, no record with a field too many (see key()).
    if (_member == LocalStorage::KEY_LOGROS) {
        bool tooMany = !opens && ++_elements > std::size_t(LocalStorage::TOTAL_LOGROS);
        // The null passed here is no list, so checkFlags() returns its message about the expected
        // list. Counting while reading stops an overlong list at the first flag too many.
        return opens || tooMany ? checkFlags(_member, json()) : "";
    }
    const Fields* fields = recordFields(_member);
    // The key takes a plain value, so whatever lies inside a container there is a fault. An empty
    // list holds nothing to reach this point and is refused by checkValue() when it closes.
    if (!fields) {
        return _member + " must be a single value, not a list or record";
    }
    if (isList(_member) && depth == 2) {
        std::string where = _member + "[" + std::to_string(_elements) + "]";
        if (opens) {
            return value.is_object() ? "" : where + " must be a record, not a list";
        }
        ++_elements;
        // The record is checked as soon as it closes, so a bad one ends the parse; checkList()
        // goes over it again when the list is complete.
        return checkRecord(where, value, *fields);
    }
    if (!opens) {
        return "";
    }
    std::string record = isList(_member) ? _member + "[" + std::to_string(_elements) + "]" : _member;
    return record + "." + _name + " must be a single value, not a list or record";
}

// A version of 1.0 is refused, being read as a real number, although an INT32 field takes 72.0.
std::string ExportReader::checkVersion(const json& version) {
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

// Returns "" when the value fits the kind. An INT32 is also rewritten in place as a whole number,
// so 72.0 leaves here as 72.
std::string ExportReader::checkField(const std::string& where, Kind kind, json& value) {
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
            // Unsigned comes first because is_number_integer() is true for unsigned values too,
            // and 18446744073709551615 read as a signed 64-bit number would become -1 and pass.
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

// The two loops together demand exactly the listed fields: the first finds one too many, the
// second one that is missing or of the wrong kind.
std::string ExportReader::checkRecord(const std::string& where, json& record, const Fields& fields) {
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

std::string ExportReader::checkList(const std::string& where, json& list, const Fields& fields) {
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

std::string ExportReader::checkFlags(const std::string& where, const json& value) {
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

const ExportReader::Fields* ExportReader::recordFields(const std::string& key) {
    static const Fields SERIE = {{"repeticiones", Kind::INT32},
                                 {"tiempo", Kind::INT32},
                                 {"fecha", Kind::TEXT},
                                 {"msFecha", Kind::INT32}};
    // The peso in this list is a whole number, while that of the basic data below is a real one.
    static const Fields PESO = {{"peso", Kind::INT32}, {"fecha", Kind::TEXT}, {"msFecha", Kind::INT32}};
    static const Fields BASIC_DATA = {{"peso", Kind::REAL}, {"email", Kind::TEXT}, {"fecha", Kind::TEXT}};
    if (key == LocalStorage::KEY_SERIES) {
        return &SERIE;
    }
    if (key == LocalStorage::KEY_PESO) {
        return &PESO;
    }
    return key == LocalStorage::KEY_BASIC_DATA ? &BASIC_DATA : nullptr;
}

std::optional<ExportReader::Kind> ExportReader::plainKind(const std::string& key) {
    static const std::map<std::string, Kind> PLAIN = {
        {LocalStorage::KEY_LOGIN_METHOD, Kind::TEXT},   {LocalStorage::KEY_CANT_RUTINAS, Kind::INT32},
        {LocalStorage::KEY_REGISTRO_DIAS, Kind::INT32}, {LocalStorage::KEY_PESO_IDEAL, Kind::REAL},
        {LocalStorage::KEY_PESO_ACTUAL, Kind::REAL},    {LocalStorage::KEY_SUBIR_O_BAJAR, Kind::TEXT},
    };
    auto found = PLAIN.find(key);
    return found == PLAIN.end() ? std::nullopt : std::optional<Kind>(found->second);
}

// A key named here needs a table in recordFields() as well, since checkValue() reaches checkList()
// through it.
bool ExportReader::isList(const std::string& key) {
    return key == LocalStorage::KEY_SERIES || key == LocalStorage::KEY_PESO;
}

// A new store key must get an entry in recordFields() or plainKind(), or exports that hold it are
// refused.
std::string ExportReader::unknownKey(const std::string& key) {
    bool known = key == StoreExport::FORMAT_KEY || key == LocalStorage::KEY_LOGROS || recordFields(key) ||
                 plainKind(key);
    return known ? "" : "it has the key \"" + key + "\", which the app does not store";
}

std::string ExportReader::checkValue(const std::string& key, json& value) {
    std::string unknown = unknownKey(key);
    if (!unknown.empty()) {
        return unknown;
    }
    if (key == StoreExport::FORMAT_KEY) {
        return checkVersion(value);
    }
    if (key == LocalStorage::KEY_LOGROS) {
        return checkFlags(key, value);
    }
    if (const Fields* fields = recordFields(key)) {
        return isList(key) ? checkList(key, value, *fields) : checkRecord(key, value, *fields);
    }
    // Nothing but the plain keys is left at this point, since unknownKey() refused the rest, so
    // plainKind() has a value.
    return checkField(key, *plainKind(key), value);
}
