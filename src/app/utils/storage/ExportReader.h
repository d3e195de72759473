#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reads the text of a file written by StoreExport::exportJson into the store keys and values it
// holds, checking it against the form the app stores while it is parsed:
//   - a JSON object whose members are the app's store keys, plus StoreExport::FORMAT_KEY with a
//     version from 1 to StoreExport::FORMAT_VERSION (a file without it is an older export);
//   - every value of its key's form: 32-bit whole numbers in range, finite reals, texts, the ten
//     flags, records with exactly their fields, lists of such records.
// The first fault ends the reading at once, with a message naming its place
// ("controlSeries[2].tiempo is 3000000000, outside ..."); no list or record is ever opened where
// the form has none, so a deep or huge wrong file costs no more memory than its text.
//
//     std::string error;
//     auto values = ExportReader::read(text, error);  // nullopt: `error` says why
class ExportReader : public nlohmann::json_sax<nlohmann::json> {
public:
    static std::optional<std::map<std::string, nlohmann::json>> read(const std::string& text,
                                                                     std::string& error);

    // The parser's steps.
    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& token) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::json::exception& fault) override;

private:
    // The form of a stored value or of a record's field.
    enum class Kind { INT32, REAL, TEXT };
    using Fields = std::map<std::string, Kind>;

    explicit ExportReader(std::size_t textSize) : _textSize(textSize) {}

    // Puts a value where the parse is (the root, or the innermost open list or record) and
    // checks it; `opens` when it is a list or record whose elements follow.
    bool place(nlohmann::json value, bool opens);
    bool close();
    // Checks a value that was just placed or closed, `depth` open lists and records deep.
    std::string checkPlaced(std::size_t depth, nlohmann::json& value, bool opens);
    bool refuse(std::string fault);

    static const Fields* recordFields(const std::string& key);
    static std::optional<Kind> plainKind(const std::string& key);
    static bool isList(const std::string& key);
    // "" for a member an export may have, else the fault.
    static std::string unknownKey(const std::string& key);
    // Checks one member's value and brings whole numbers into integer form; "" or the fault.
    static std::string checkValue(const std::string& key, nlohmann::json& value);
    static std::string checkVersion(const nlohmann::json& version);
    static std::string checkRecord(const std::string& where, nlohmann::json& record, const Fields& fields);
    static std::string checkList(const std::string& where, nlohmann::json& list, const Fields& fields);
    static std::string checkField(const std::string& where, Kind kind, nlohmann::json& value);
    static std::string checkFlags(const std::string& where, const nlohmann::json& value);

    std::size_t _textSize;
    nlohmann::json _root;
    std::vector<nlohmann::json*> _open;  // the lists and records being read, outermost first
    std::string _name;                   // the name the next value takes in the open record
    std::string _member;                 // the root member being read
    std::string _field;                  // the field of a list's record being read
    std::size_t _elements = 0;           // how many elements of the member's list were read
    std::string _fault;
};
