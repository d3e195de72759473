/*
 * Turns the bytes of a package into a JSON tree from the parser's events, and stops at the first
 * repeated key or too deep nesting. A stack of open containers says where the next value goes: a
 * key event makes a slot in its object, and the next value or opening container fills it. The
 * first refusal is kept in the builder, and read() hands it to the caller.
 */
#include "platform/artwork/ArtworkJsonDocument.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/artwork/ArtworkPackage.h"
#include "platform/artwork/ArtworkPlace.h"

namespace platform {

namespace {

using nlohmann::json;

// Builds the document from the parser's events.
class DocumentBuilder : public nlohmann::json_sax<json> {
public:
    // `size`: the document's length, to tell a document cut short from a broken one.
    DocumentBuilder(std::size_t size, json& document) : _document(document), _size(size) {}

    bool refused() const { return _refused; }
    const ArtworkError& error() const { return _error; }

    bool null() override { return put(nullptr); }
    bool boolean(bool value) override { return put(value); }
    bool number_integer(number_integer_t value) override { return put(value); }
    bool number_unsigned(number_unsigned_t value) override { return put(value); }
    bool number_float(number_float_t value, const string_t&) override { return put(value); }
    bool string(string_t& value) override { return put(std::move(value)); }
    bool binary(binary_t& value) override { return put(json::binary_t(std::move(value))); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Level& level = _open.back();
        // emplace leaves an existing entry as it is and reports that, so one lookup both finds a
        // repeated key and makes the slot, null until its value arrives.
        auto [it, added] = level.value->get_ref<json::object_t&>().emplace(name, nullptr);
        if (!added) {
            const std::string place = ArtworkPlace::child(pathHere(), name);
            std::string symbol;
            // For "/symbols/hero/frames" the name starts at 9 and the next "/" is at 13, so 4
            // characters give "hero". With no further "/" the rest of the place is taken.
            if (place.rfind("/symbols/", 0) == 0) {
                symbol = place.substr(9, place.find('/', 9) - 9);
            }
            return refuse({symbol, place, "duplicate key \"" + name + "\" (defined twice)"});
        }
        // Entries of the object's map do not move when others are added, so both pointers hold
        // while the object is open.
        level.key = &it->first;
        level.slot = &it->second;
        return true;
    }

    bool parse_error(std::size_t byte, const std::string&, const nlohmann::json::exception& e) override {
        std::string what = e.what();
        if (e.id == 406) {  // a number too large for a double
            auto end = what.find("] ");
            return refuse(
                {"", "", "bad number: " + (end == std::string::npos ? what : what.substr(end + 2))});
        }
        // An error at or past the end of the input counts as truncated: of 40 bytes, byte 40 is
        // reported as truncated and byte 39 as broken.
        auto colon = what.rfind(": ");
        return refuse({"", "byte " + std::to_string(byte),
                       (byte >= _size ? "truncated document: " : "broken document: ") +
                           (colon == std::string::npos ? what : what.substr(colon + 2))});
    }

private:
    // One open object or array; `value` points into the document itself, so closing a container
    // only pops its level.
    struct Level {
        json* value;
        const std::string* key = nullptr;  // objects: the key being read
        json* slot = nullptr;              // objects: its value
    };

    // Places a value where the parser is: the root, the end of the open array or the slot of the
    // last key. Returns where it went.
    json* place(json&& value) {
        if (_open.empty()) {
            _document = std::move(value);
            return &_document;
        }
        Level& level = _open.back();
        if (level.value->is_array()) {
            auto& items = level.value->get_ref<json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *level.slot = std::move(value);
        return level.slot;
    }
    bool put(json&& value) {
        place(std::move(value));
        return true;
    }
    bool open(json&& container) {
        // Checked before place(), so a refused container never enters the document: 512 levels may
        // be open, and opening one more is refused.
        if (_open.size() >= std::size_t(ArtworkPackage::MAX_DOCUMENT_DEPTH)) {
            return refuse({"", pathHere(),
                           "document nested too deeply (more than " +
                               std::to_string(ArtworkPackage::MAX_DOCUMENT_DEPTH) + " levels)"});
        }
        // A child stays where it is while it is open: its parent grows only after it closes.
        _open.push_back({place(std::move(container))});
        return true;
    }
    bool close() {
        _open.pop_back();
        return true;
    }
    bool refuse(ArtworkError error) {
        if (!_refused) {
            _refused = true;
            _error = std::move(error);
        }
        return false;
    }
    // The JSON pointer of the innermost open value (for error places only).
    std::string pathHere() const {
        std::string path;
        // The innermost level is left out, as its own key or index is held by its parent: with the
        // root, "symbols" and "hero" open, the first two levels give "/symbols/hero".
        for (std::size_t i = 0; i + 1 < _open.size(); ++i) {
            const Level& level = _open[i];
            if (level.value->is_array()) {
                // The open child is already the last item of its array.
                path = ArtworkPlace::child(path, level.value->size() - 1);
            } else if (level.key != nullptr) {
                path = ArtworkPlace::child(path, *level.key);
            }
        }
        return path;
    }

    json& _document;
    std::vector<Level> _open;
    bool _refused = false;
    ArtworkError _error;
    std::size_t _size;
};

}  // namespace

bool ArtworkJsonDocument::read(const std::uint8_t* data, std::size_t size, json& document,
                               ArtworkError& error) {
    // Values go straight into `document`, so after a refusal it may hold what was read until then;
    // use it only when true is returned.
    DocumentBuilder builder(size, document);
    try {
        json::sax_parse(data, data + size, &builder);
    } catch (const std::exception& e) {
        error = {"", "", std::string("broken document: ") + e.what()};
        return false;
    }
    // Every callback that returns false goes through refuse(), so this flag covers each stopped
    // parse.
    if (builder.refused()) {
        error = builder.error();
        return false;
    }
    return true;
}

}  // namespace platform
