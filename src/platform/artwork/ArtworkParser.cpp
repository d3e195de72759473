/*
 * Reads a package in two passes. DocumentBuilder first turns the bytes into a JSON tree, refusing
 * repeated keys and excessive nesting. Reader then checks the tree and turns it into definitions
 * whose symbol references are still names, orders the symbols so that the used ones come first,
 * and builds a factory for each. Errors inside Reader travel as a thrown Refusal, which
 * ArtworkParser::parse catches and hands out as an ArtworkError. The package's symbols are filled
 * in at the very end, and a refused package is dropped whole.
 */
#include "platform/artwork/ArtworkParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/artwork/ArtworkFactory.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/Base64.h"
#include "platform/display/BitmapData.h"

namespace platform {

namespace {

using nlohmann::json;
using namespace std::string_view_literals;  // keys as views: looked up without measuring them
using Factory = ArtworkPackage::Factory;
using Op = ArtworkGraphicsOp::Op;

// Compared when the document has a "format" key; a document without one is read as this format.
constexpr const char* FORMAT = "tornevik-artwork/1";
// A named symbol's definition is at depth 0 and an inline one is one deeper than its clip, so 32
// nested inline definitions are accepted and the 33rd is refused. This bounds the recursion while
// reading, before the nesting of built symbols is known.
constexpr int MAX_INLINE_DEPTH = 32;

// The one way out of a refused document; caught in ArtworkParser::parse, never by a caller.
struct Refusal {
    ArtworkError error;
};

// Escapes a key for use in a JSON pointer, where "/" separates the parts and "~" starts an escape:
// "a/b~c" becomes "a~1b~0c".
std::string pointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string child(const std::string& path, const std::string& key) {
    return path + "/" + pointerToken(key);
}
std::string child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

// Where a value lies: a path, or a key or an index under one. The text is made only when an error
// is reported, so reading a valid package builds no path per value.
struct Place {
    Place(const std::string& at) : path(at) {}  // NOLINT: a path is a place
    Place(const std::string& at, const char* name) : path(at), key(name) {}
    Place(const std::string& at, std::size_t position) : path(at), index(position) {}
    Place(const std::string& at, std::size_t position, std::size_t inner)
        : path(at), index(position), innerIndex(inner) {}
    // Joins the stored parts: path "/symbols/A/graphics" with index 2 and innerIndex 1 gives
    // "/symbols/A/graphics/2/1". A key takes precedence over an index, and with neither the path
    // is returned as it is.
    std::string text() const {
        if (key != nullptr) {
            return child(path, key);
        }
        if (index == NONE) {
            return path;
        }
        return innerIndex == NONE ? child(path, index) : child(child(path, index), innerIndex);
    }

    // The largest size_t, which no position in a list reaches.
    static constexpr std::size_t NONE = std::size_t(-1);
    // A reference, not a copy, so the string has to outlive the Place.
    const std::string& path;
    const char* key = nullptr;
    std::size_t index = NONE;
    std::size_t innerIndex = NONE;
};

const char* typeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        // Signed, unsigned and floating-point numbers are separate types in the library and are
        // named alike here.
        default:
            return "a number";
    }
}

// One definition as written, before names are resolved.
struct Definition;

// A child as written in a frame or in "always". Either symbol or inlined is set, which
// readPlacement enforces, and code that tells them apart tests inlined.
struct PlacementDef {
    std::string path;
    std::string symbol;                   // a named symbol, or
    std::unique_ptr<Definition> inlined;  // an inline definition
    std::string inlineFingerprint;
    std::string name, key;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true, mouseEnabled = true;
};

// One frame of a clip before its children are resolved. The path is the clip's own when the
// document gives no "frames" list.
struct FrameDef {
    std::string path;
    std::vector<std::string> labels;
    std::vector<PlacementDef> children;
};

// Which members are filled depends on kind: a shape uses graphics, a clip uses graphics and the
// clip members, and text and bitmap definitions carry a factory that is complete but for its
// symbol name.
struct Definition {
    std::string path;
    ArtworkPackage::Kind kind = ArtworkPackage::Kind::SHAPE;
    std::vector<ArtworkGraphicsOp> graphics;
    // clips
    std::vector<FrameDef> frames;
    // Children added to each frame of the clip, after the frame's own.
    std::vector<PlacementDef> always;
    std::string alwaysPath;
    bool play = false, mouseChildren = true;
    // text fields and bitmaps
    std::shared_ptr<ArtworkTextFactory> text;
    std::shared_ptr<ArtworkBitmapFactory> bitmap;
};

// Checks a JSON document and fills one package from it. read() is the entry point and is meant to
// run once per Reader, because _built and _symbol carry over from symbol to symbol. The read
// functions check the written form of a value, collectReferences finds the names used, and build
// with resolve turns definitions into factories.
class Reader {
public:
    Reader(const ArtworkLibrary* base) : _base(base) {}

    void read(const json& document, ArtworkPackage* package);

private:
    // Stamps the error with the current _symbol, so read() has to set that before working on a
    // symbol. As it never returns, functions with a result can end on a call to it.
    [[noreturn]] void fail(const std::string& place, const std::string& message) const {
        throw Refusal{{_symbol, place, message}};
    }

    // Refuses keys other than `allowed` and notes of the artist (keys starting with "_"). With
    // `found`, found[i] is set to the value of allowed[i] (nullptr when absent), so that a
    // reader of many keys looks each up once.
    void checkKeys(const json& object, const std::string& path,
                   std::initializer_list<std::string_view> allowed, const json** found = nullptr) const;
    const json& objectAt(const json& parent, const char* key, const std::string& path) const;
    double number(const json& object, const char* key, double fallback, const std::string& path, double low,
                  double high) const;
    double numberValue(const json& value, const Place& place, double low, double high) const;
    bool boolean(const json& object, const char* key, bool fallback, const std::string& path) const;
    std::string string(const json& object, const char* key, const std::string& fallback,
                       const std::string& path) const;
    // The same for a value already found (nullptr: absent) at `key` under `path`.
    double number(const json* value, const char* key, double fallback, const std::string& path, double low,
                  double high) const;
    bool boolean(const json* value, const char* key, bool fallback, const std::string& path) const;
    std::string string(const json* value, const char* key, const std::string& fallback,
                       const std::string& path) const;
    std::uint32_t color(const json& value, const Place& place) const;
    std::uint32_t colorAt(const json& object, const char* key, std::uint32_t fallback,
                          const std::string& path) const;

    void readFonts(const json& fonts, const std::string& path, ArtworkPackage* package);
    std::unique_ptr<Definition> readDefinition(const json& value, const std::string& path, int depth);
    std::vector<ArtworkGraphicsOp> readGraphics(const json& value, const std::string& path) const;
    void readClip(const json& value, Definition& def, int depth);
    std::vector<PlacementDef> readPlacements(const json& value, const std::string& path, int depth);
    PlacementDef readPlacement(const json& value, const std::string& path, int depth);
    void readText(const json& value, Definition& def);
    void readBitmap(const json& value, Definition& def);
    bool fontKnown(const std::string& name, std::string& family) const;

    void collectReferences(const Definition& def,
                           std::vector<std::pair<std::string, std::string>>& out) const;
    std::shared_ptr<const Factory> build(const Definition& def, const std::string& symbol);
    std::shared_ptr<const Factory> resolve(const PlacementDef& placement);

    const ArtworkLibrary* _base;
    // Set at the start of read(); fontKnown looks fonts up through it while definitions are read.
    ArtworkPackage* _package = nullptr;
    std::string _symbol;  // the symbol being read, for errors
    // Finished factories of this document by symbol name. resolve() depends on a symbol being here
    // before its users are built.
    std::map<std::string, std::shared_ptr<const Factory>> _built;
};

void Reader::checkKeys(const json& object, const std::string& path,
                       std::initializer_list<std::string_view> allowed, const json** found) const {
    if (found != nullptr) {
        // Cleared first because the loop below writes just the entries of keys that are present.
        std::fill(found, found + allowed.size(), nullptr);
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') {
            continue;  // notes of the artist
        }
        auto known = std::find(allowed.begin(), allowed.end(), key);
        if (known == allowed.end()) {
            fail(child(path, key), "unknown key \"" + key + "\"");
        }
        if (found != nullptr) {
            // Stored at the key's position in the allowed list, whatever the order in the
            // document. The pointer leads into the document, so it is good as long as the document
            // is alive and unchanged.
            found[known - allowed.begin()] = &*it;
        }
    }
}

const json& Reader::objectAt(const json& parent, const char* key, const std::string& path) const {
    // at() throws a library exception for a missing key, so callers test with contains() first;
    // that way a missing key gets its own message.
    const json& value = parent.at(key);
    if (!value.is_object()) {
        fail(child(path, key), std::string("expected an object, got ") + typeName(value));
    }
    return value;
}

double Reader::numberValue(const json& value, const Place& place, double low, double high) const {
    if (!value.is_number()) {
        fail(place.text(), std::string("bad number: expected a number, got ") + typeName(value));
    }
    // Integers are converted to double as well, so the range test below works on one type.
    double v = value.get<double>();
    if (!std::isfinite(v)) {
        fail(place.text(), "bad number: not finite");
    }
    // Both ends belong to the range: an alpha of exactly 0 or 1 passes a 0 to 1 check.
    if (v < low || v > high) {
        fail(place.text(),
             "bad number: " + value.dump() + " is outside " + json(low).dump() + " to " + json(high).dump());
    }
    return v;
}

// Limit for coordinates and sizes, ten million either way.
constexpr double HUGE_COORD = 1e7;

double Reader::number(const json& object, const char* key, double fallback, const std::string& path,
                      double low, double high) const {
    auto it = object.find(std::string_view(key));
    return number(it == object.end() ? nullptr : &*it, key, fallback, path, low, high);
}

double Reader::number(const json* value, const char* key, double fallback, const std::string& path,
                      double low, double high) const {
    // The fallback is returned without a range check, so callers have to pass one that is already
    // valid.
    return value == nullptr ? fallback : numberValue(*value, Place(path, key), low, high);
}

bool Reader::boolean(const json& object, const char* key, bool fallback, const std::string& path) const {
    auto it = object.find(std::string_view(key));
    return boolean(it == object.end() ? nullptr : &*it, key, fallback, path);
}

bool Reader::boolean(const json* value, const char* key, bool fallback, const std::string& path) const {
    // nullptr means that the key is absent. A JSON null that was written out is a value, and it is
    // refused below as "null".
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        fail(child(path, key), std::string("expected true or false, got ") + typeName(*value));
    }
    return value->get<bool>();
}

std::string Reader::string(const json& object, const char* key, const std::string& fallback,
                           const std::string& path) const {
    auto it = object.find(std::string_view(key));
    return string(it == object.end() ? nullptr : &*it, key, fallback, path);
}

std::string Reader::string(const json* value, const char* key, const std::string& fallback,
                           const std::string& path) const {
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        fail(child(path, key), std::string("expected a string, got ") + typeName(*value));
    }
    return value->get<std::string>();
}

std::uint32_t Reader::color(const json& value, const Place& place) const {
    if (value.is_number()) {
        // 0xFFFFFF caps the number at 24 bits, so an alpha part cannot be smuggled in through the
        // colour.
        return static_cast<std::uint32_t>(numberValue(value, place, 0, 0xFFFFFF));
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // rfind with position 0 tests just the beginning of the text, and start becomes the length
        // of the prefix. For "#FF8000" start is 1, the length is 1 + 6 = 7 as required, and the
        // digits give 0xFF8000 = 16744448. A short form such as "#F80" fails the length test.
        std::size_t start = text.rfind('#', 0) == 0 ? 1 : text.rfind("0x", 0) == 0 ? 2 : std::string::npos;
        if (start != std::string::npos && text.size() == start + 6 &&
            std::all_of(text.begin() + start, text.end(), [](unsigned char c) { return std::isxdigit(c); })) {
            return static_cast<std::uint32_t>(std::stoul(text.substr(start), nullptr, 16));
        }
    }
    fail(place.text(), "bad colour " + value.dump() + ": expected \"#RRGGBB\"");
}

std::uint32_t Reader::colorAt(const json& object, const char* key, std::uint32_t fallback,
                              const std::string& path) const {
    auto it = object.find(std::string_view(key));
    return it == object.end() ? fallback : color(*it, Place(path, key));
}

// The keys here are names chosen by the package, so they do not go through checkKeys and one that
// starts with "_" is a font like the others.
void Reader::readFonts(const json& fonts, const std::string& path, ArtworkPackage* package) {
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        std::string place = child(path, it.key());
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            fail(place, "a font maps to the name of an installed font family");
        }
        // Symbols later look fonts up by name across packages, so a name may stand for a single
        // family.
        if (_base != nullptr && !_base->fontFamily(it.key()).empty()) {
            fail(place, "duplicate font \"" + it.key() + "\": an earlier package defines it");
        }
        // Cannot overwrite an entry of the same document, because DocumentBuilder has already
        // refused repeated keys.
        ArtworkParser::fontsOf(*package)[it.key()] = it->get<std::string>();
    }
}

// Finds the installed family for a package font name, in this package first and then in the base
// library. An empty family counts as unknown, and on failure family is left empty.
bool Reader::fontKnown(const std::string& name, std::string& family) const {
    auto it = ArtworkParser::fontsOf(*_package).find(name);
    if (it != ArtworkParser::fontsOf(*_package).end()) {
        family = it->second;
        return true;
    }
    family = _base != nullptr ? _base->fontFamily(name) : "";
    return !family.empty();
}

std::vector<ArtworkGraphicsOp> Reader::readGraphics(const json& value, const std::string& path) const {
    // Describes the arguments of a drawing command. Positions count from 0 after the name, and -1
    // means no colour: beginGradientFill has colours at 0 and 2, with numbers at 1, 3 and 4.
    struct Spec {
        const char* name;
        Op op;
        int required, optional;
        // which argument positions are colours
        int color1, color2;
    };
    static const Spec SPECS[] = {
        {"lineStyle", Op::LINE_STYLE, 0, 3, 1, -1},
        {"beginFill", Op::BEGIN_FILL, 1, 1, 0, -1},
        {"beginGradientFill", Op::BEGIN_GRADIENT, 4, 1, 0, 2},
        {"endFill", Op::END_FILL, 0, 0, -1, -1},
        {"moveTo", Op::MOVE, 2, 0, -1, -1},
        {"lineTo", Op::LINE, 2, 0, -1, -1},
        {"curveTo", Op::CURVE, 4, 0, -1, -1},
        {"drawRect", Op::RECT, 4, 0, -1, -1},
        {"drawRoundRect", Op::ROUND_RECT, 5, 1, -1, -1},
        {"drawCircle", Op::CIRCLE, 3, 0, -1, -1},
        {"drawEllipse", Op::ELLIPSE, 4, 0, -1, -1},
    };
    if (!value.is_array()) {
        fail(path, std::string("graphics is a list of commands, got ") + typeName(value));
    }
    std::vector<ArtworkGraphicsOp> ops;
    ops.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Place place(path, i);
        const json& command = value[i];
        if (!command.is_array() || command.empty() || !command[0].is_string()) {
            fail(place.text(), "a drawing command is [\"name\", numbers...]");
        }
        const std::string& name = command[0].get_ref<const std::string&>();
        const Spec* spec = nullptr;
        for (const auto& s : SPECS) {
            if (name == s.name) {
                spec = &s;
            }
        }
        if (spec == nullptr) {
            // Inner index 0 makes the error point at the command's name instead of the whole
            // command.
            fail(Place(path, i, 0).text(), "unknown drawing command \"" + name + "\"");
        }
        // The name is the first element and is not an argument.
        int given = static_cast<int>(command.size()) - 1;
        // drawRoundRect requires 5 and allows 1 more, so 5 or 6 pass. This check also protects
        // numbers[] below: no entry of SPECS takes more than 6 arguments.
        if (given < spec->required || given > spec->required + spec->optional) {
            fail(place.text(),
                 name + " takes " + std::to_string(spec->required) +
                     (spec->optional ? " to " + std::to_string(spec->required + spec->optional) : "") +
                     " arguments, got " + std::to_string(given));
        }
        ArtworkGraphicsOp op{spec->op};
        // Numbers that are not colours, in order; defaults for the optional ones.
        double numbers[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        for (int a = 0; a < given; ++a) {
            const json& arg = command[a + 1];
            const Place argPlace(path, i, std::size_t(a + 1));
            // Colours are taken out and the remaining numbers close up. ["beginGradientFill",
            // "#FF0000", 1, "#0000FF", 0.5, 45] gives color 0xFF0000, color2 0x0000FF and numbers
            // 1, 0.5, 45.
            if (a == spec->color1) {
                op.color = color(arg, argPlace);
            } else if (a == spec->color2) {
                op.color2 = color(arg, argPlace);
            } else {
                numbers[count++] = numberValue(arg, argPlace, -HUGE_COORD, HUGE_COORD);
            }
        }
        // Moves the numbers to the slots replay() reads and fills in what was left out. The tests
        // use given, because a 0 in numbers may have been written by the artist or may be the
        // initial value.
        switch (spec->op) {
            case Op::LINE_STYLE:  // thickness, alpha
                // Without arguments the thickness is passed on as -1, which a written 0 stays
                // distinct from.
                op.v[0] = given >= 1 ? numbers[0] : -1;
                // The alpha is the third argument but the second number, since the colour lies
                // between: hence given >= 3 and numbers[1].
                op.v[1] = given >= 3 ? numbers[1] : 1;
                break;
            case Op::BEGIN_FILL:  // alpha
                op.v[0] = given >= 2 ? numbers[0] : 1;
                break;
            case Op::BEGIN_GRADIENT:  // from alpha, to alpha, angle
                op.v[0] = numbers[0];
                op.v[1] = numbers[1];
                op.v[2] = given >= 5 ? numbers[2] : 90;
                break;
            case Op::ROUND_RECT:
                std::copy(numbers, numbers + 5, op.v);
                // -1 marks a sixth argument that was not given.
                op.v[5] = given >= 6 ? numbers[5] : -1;
                break;
            default:
                // These commands have neither colours nor optional arguments, so the numbers are
                // already in place; slots they do not use get 0.
                std::copy(numbers, numbers + 6, op.v);
        }
        for (double alpha :
             {spec->op == Op::LINE_STYLE ? op.v[1] : 1.0, spec->op == Op::BEGIN_FILL ? op.v[0] : 1.0}) {
            if (alpha < 0 || alpha > 1) {
                fail(place.text(), "bad number: an alpha is 0 to 1");
            }
        }
        ops.push_back(op);
    }
    return ops;
}

// Reads a definition of one of the four types, named or inline. For clips it recurses through
// readClip, readPlacements and readPlacement back to here, with depth growing by one per inline
// step.
std::unique_ptr<Definition> Reader::readDefinition(const json& value, const std::string& path, int depth) {
    if (depth > MAX_INLINE_DEPTH) {
        fail(path, "inline definitions are nested too deeply");
    }
    if (!value.is_object()) {
        fail(path, std::string("a definition is an object, got ") + typeName(value));
    }
    auto def = std::make_unique<Definition>();
    def->path = path;
    // An absent type reads as "", which falls through to the last branch and is told apart there
    // from a misspelt one.
    std::string type = string(value, "type", "", path);
    if (type == "clip") {
        def->kind = ArtworkPackage::Kind::CLIP;
        readClip(value, *def, depth);
    } else if (type == "shape") {
        def->kind = ArtworkPackage::Kind::SHAPE;
        checkKeys(value, path, {"type", "graphics"});
        if (value.contains("graphics"sv)) {
            def->graphics = readGraphics(value["graphics"], child(path, "graphics"));
        }
    } else if (type == "text") {
        def->kind = ArtworkPackage::Kind::TEXT;
        readText(value, *def);
    } else if (type == "bitmap") {
        def->kind = ArtworkPackage::Kind::BITMAP;
        readBitmap(value, *def);
    } else {
        fail(child(path, "type"), type.empty() ? "missing \"type\" (clip, shape, text or bitmap)"
                                               : "unknown type \"" + type + "\"");
    }
    return def;
}

// Accepts three forms and brings them to one: a "frames" list, a "children" list that becomes a
// single frame, or neither, which gives a single empty frame. Later code can therefore count on at
// least one frame.
void Reader::readClip(const json& value, Definition& def, int depth) {
    const std::string& path = def.path;
    checkKeys(value, path, {"type", "frames", "children", "always", "graphics", "play", "mouseChildren"});
    if (value.contains("graphics"sv)) {
        def.graphics = readGraphics(value["graphics"], child(path, "graphics"));
    }
    def.play = boolean(value, "play", false, path);
    def.mouseChildren = boolean(value, "mouseChildren", true, path);
    bool hasFrames = value.contains("frames"sv), hasChildren = value.contains("children"sv);
    if (hasFrames && hasChildren) {
        fail(path, "a clip has either \"frames\" or \"children\", not both");
    }
    if (hasChildren) {
        FrameDef frame;
        // There is no frame element in the document to point at, so errors about this frame name
        // the clip.
        frame.path = path;
        frame.children = readPlacements(value["children"], child(path, "children"), depth);
        def.frames.push_back(std::move(frame));
    } else if (hasFrames) {
        const json& frames = value["frames"];
        std::string framesPath = child(path, "frames");
        if (!frames.is_array() || frames.empty()) {
            fail(framesPath, "\"frames\" is a list of at least one frame");
        }
        // Shared by the whole loop, so a label has to be unique in the clip and not just within
        // its frame.
        std::set<std::string> labels;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::string place = child(framesPath, i);
            const json& f = frames[i];
            if (!f.is_object()) {
                fail(place, std::string("a frame is an object, got ") + typeName(f));
            }
            checkKeys(f, place, {"label", "labels", "children"});
            FrameDef frame;
            frame.path = place;
            if (f.contains("label"sv) && f.contains("labels"sv)) {
                fail(place, "a frame has either \"label\" or \"labels\"");
            }
            if (f.contains("label"sv)) {
                // A single "label" becomes a list of one, so the checks below serve both
                // spellings.
                frame.labels.push_back(string(f, "label", "", place));
            } else if (f.contains("labels"sv)) {
                const json& list = f["labels"];
                if (!list.is_array()) {
                    fail(child(place, "labels"), "\"labels\" is a list of strings");
                }
                for (std::size_t l = 0; l < list.size(); ++l) {
                    if (!list[l].is_string()) {
                        fail(child(child(place, "labels"), l), "a label is a string");
                    }
                    frame.labels.push_back(list[l].get<std::string>());
                }
            }
            for (const auto& label : frame.labels) {
                if (label.empty()) {
                    fail(place, "a label is not empty");
                }
                // insert() reports false in second when the label is already in the set.
                if (!labels.insert(label).second) {
                    fail(place, "duplicate label \"" + label + "\"");
                }
            }
            if (f.contains("children"sv)) {
                frame.children = readPlacements(f["children"], child(place, "children"), depth);
            }
            def.frames.push_back(std::move(frame));
        }
    } else {
        // A clip that just has graphics or "always" children still needs a frame to show them on.
        def.frames.emplace_back();
        def.frames.back().path = path;
    }
    if (value.contains("always"sv)) {
        def.alwaysPath = child(path, "always");
        def.always = readPlacements(value["always"], def.alwaysPath, depth);
    }
}

// Keeps the order of the document, which build() carries over into the frame's placements.
std::vector<PlacementDef> Reader::readPlacements(const json& value, const std::string& path, int depth) {
    if (!value.is_array()) {
        fail(path, std::string("children are a list of placements, got ") + typeName(value));
    }
    std::vector<PlacementDef> list;
    list.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        list.push_back(readPlacement(value[i], child(path, i), depth));
    }
    return list;
}

PlacementDef Reader::readPlacement(const json& value, const std::string& path, int depth) {
    if (!value.is_object()) {
        fail(path, std::string("a placement is an object, got ") + typeName(value));
    }
    // Indexes into at[]. The order has to match the key list passed to checkKeys below, since
    // values are stored by position there: X is 4 because "x" is the fifth name. KEYS comes last
    // and gives the array its size, 13.
    enum {
        SYMBOL,
        INLINE,
        NAME,
        KEY,
        X,
        Y,
        SCALE,
        SCALE_X,
        SCALE_Y,
        ROTATION,
        ALPHA,
        VISIBLE,
        MOUSE_ENABLED,
        KEYS
    };
    const json* at[KEYS];
    checkKeys(value, path,
              {"symbol", "inline", "name", "key", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha",
               "visible", "mouseEnabled"},
              at);
    PlacementDef p;
    p.path = path;
    // Equal answers mean that both are present or both are missing, and either way it is unclear
    // what to place.
    if ((at[SYMBOL] != nullptr) == (at[INLINE] != nullptr)) {
        fail(path, "a placement names a \"symbol\" or has an \"inline\" definition");
    }
    if (at[SYMBOL] != nullptr) {
        p.symbol = string(at[SYMBOL], "symbol", "", path);
        if (p.symbol.empty()) {
            fail(child(path, "symbol"), "empty symbol name");
        }
    } else {
        p.inlined = readDefinition(*at[INLINE], child(path, "inline"), depth + 1);
        // A hash of the inline JSON, used by build() in the child's key. The same inline
        // definition written out in two frames yields the same text, so the child can be
        // recognised as the same one across them.
        p.inlineFingerprint = std::to_string(std::hash<json>{}(*at[INLINE]));
    }
    p.name = string(at[NAME], "name", "", path);
    p.key = string(at[KEY], "key", "", path);
    p.x = number(at[X], "x", 0, path, -HUGE_COORD, HUGE_COORD);
    p.y = number(at[Y], "y", 0, path, -HUGE_COORD, HUGE_COORD);
    // Serves as the fallback for both axes: "scale": 2 with "scaleX": 3 gives scaleX 3 and scaleY
    // 2. It has passed the same range check, so it is valid as a fallback.
    double scale = number(at[SCALE], "scale", 1, path, -1e4, 1e4);
    p.scaleX = number(at[SCALE_X], "scaleX", scale, path, -1e4, 1e4);
    p.scaleY = number(at[SCALE_Y], "scaleY", scale, path, -1e4, 1e4);
    p.rotation = number(at[ROTATION], "rotation", 0, path, -1e6, 1e6);
    p.alpha = number(at[ALPHA], "alpha", 1, path, 0, 1);
    p.visible = boolean(at[VISIBLE], "visible", true, path);
    p.mouseEnabled = boolean(at[MOUSE_ENABLED], "mouseEnabled", true, path);
    return p;
}

void Reader::readText(const json& value, Definition& def) {
    const std::string& path = def.path;
    checkKeys(value, path,
              {"type", "width", "height", "text", "html", "format", "input", "restrict", "maxChars",
               "multiline", "wordWrap", "password", "selectable", "autoSize", "background", "backgroundColor",
               "border", "borderColor", "tabIndex"});
    // Fills the factory directly, as a text field refers to no other symbols and needs no later
    // resolving beyond its font.
    auto t = std::make_shared<ArtworkTextFactory>();
    t->kind = ArtworkPackage::Kind::TEXT;
    t->width = number(value, "width", 100, path, 0, HUGE_COORD);
    t->height = number(value, "height", 100, path, 0, HUGE_COORD);
    if (value.contains("text"sv) && value.contains("html"sv)) {
        fail(path, "a text field has either \"text\" or \"html\"");
    }
    // The presence of the key decides, not its content: an empty "html" still makes an HTML field.
    t->html = value.contains("html"sv);
    t->text = string(value, t->html ? "html" : "text", "", path);
    t->input = boolean(value, "input", false, path);
    t->restrict = string(value, "restrict", "", path);
    t->maxChars = static_cast<int>(number(value, "maxChars", 0, path, 0, 1e6));
    // The cast dropped any fraction, so 2.5 has become 2 and no longer equals the written value.
    // get<double>() cannot fail here because number() has already checked the type.
    if (value.contains("maxChars"sv) && value["maxChars"].get<double>() != t->maxChars) {
        fail(child(path, "maxChars"), "bad number: maxChars is a whole number");
    }
    t->multiline = boolean(value, "multiline", false, path);
    t->wordWrap = boolean(value, "wordWrap", false, path);
    t->password = boolean(value, "password", false, path);
    t->selectable = boolean(value, "selectable", true, path);
    std::string autoSize = string(value, "autoSize", "none", path);
    static const std::pair<const char*, TextAutoSize> SIZES[] = {{"none", TextAutoSize::NONE},
                                                                 {"left", TextAutoSize::LEFT},
                                                                 {"center", TextAutoSize::CENTER},
                                                                 {"right", TextAutoSize::RIGHT}};
    auto size =
        std::find_if(std::begin(SIZES), std::end(SIZES), [&](const auto& s) { return autoSize == s.first; });
    if (size == std::end(SIZES)) {
        fail(child(path, "autoSize"), "autoSize is none, left, center or right");
    }
    t->autoSize = size->second;
    t->background = boolean(value, "background", false, path);
    t->backgroundColor = colorAt(value, "backgroundColor", 0xFFFFFF, path);
    t->border = boolean(value, "border", false, path);
    t->borderColor = colorAt(value, "borderColor", 0x000000, path);
    t->tabIndex = static_cast<int>(number(value, "tabIndex", -1, path, -1, 1e6));
    if (value.contains("format"sv)) {
        const json& f = objectAt(value, "format", path);
        std::string fp = child(path, "format");
        checkKeys(
            f, fp,
            {"font", "size", "color", "bold", "italic", "underline", "align", "leading", "letterSpacing"});
        TextFormat& format = t->format;
        // Without "font" the format keeps the font of TextFormat::defaults().
        if (f.contains("font"sv)) {
            std::string name = string(f, "font", "", fp), family;
            if (!fontKnown(name, family)) {
                fail(child(fp, "font"), "unknown font \"" + name + "\" (not in \"fonts\")");
            }
            // Stores the installed family, not the package's name for it, so no font lookup is
            // left for the time when instances are made.
            format.font = family;
        }
        // Size and colour fall back to the values already in the default format, whereas the
        // settings below have their own fallbacks.
        format.size = number(f, "size", *format.size, fp, 1, 1000);
        format.color = colorAt(f, "color", *format.color, fp);
        format.bold = boolean(f, "bold", false, fp);
        format.italic = boolean(f, "italic", false, fp);
        format.underline = boolean(f, "underline", false, fp);
        std::string align = string(f, "align", "left", fp);
        static const std::pair<const char*, TextAlign> ALIGNS[] = {{"left", TextAlign::LEFT},
                                                                   {"center", TextAlign::CENTER},
                                                                   {"right", TextAlign::RIGHT},
                                                                   {"justify", TextAlign::JUSTIFY}};
        auto a = std::find_if(std::begin(ALIGNS), std::end(ALIGNS),
                              [&](const auto& s) { return align == s.first; });
        if (a == std::end(ALIGNS)) {
            fail(child(fp, "align"), "align is left, center, right or justify");
        }
        format.align = a->second;
        format.leading = number(f, "leading", 0, fp, -1000, 1000);
        format.letterSpacing = number(f, "letterSpacing", 0, fp, -1000, 1000);
    }
    def.text = std::move(t);
}

// Decodes the image while parsing, so a broken one refuses the package and make() has nothing left
// to do but copy pixels.
void Reader::readBitmap(const json& value, Definition& def) {
    const std::string& path = def.path;
    checkKeys(value, path, {"type", "png", "smoothing"});
    auto b = std::make_shared<ArtworkBitmapFactory>();
    b->kind = ArtworkPackage::Kind::BITMAP;
    b->smoothing = boolean(value, "smoothing", true, path);
    if (!value.contains("png"sv)) {
        fail(path, "missing image: a bitmap needs \"png\" (base64)");
    }
    std::string data = string(value, "png", "", path);
    std::vector<std::uint8_t> bytes;
    // An empty text is caught here, with the same message as one that does not decode.
    if (data.empty() || !Base64::decode(data, bytes)) {
        fail(child(path, "png"), "missing image: \"png\" is not base64 image data");
    }
    b->image = BitmapData::decode(bytes);
    if (!b->image) {
        fail(child(path, "png"), "undecodable image");
    }
    def.bitmap = std::move(b);
}

// Lists the symbol names a definition uses, with the path of each placement. Inline definitions
// are searched too, and what they use counts as a use by the named symbol around them. A name
// appears once per placement, so the list may repeat it.
void Reader::collectReferences(const Definition& def,
                               std::vector<std::pair<std::string, std::string>>& out) const {
    auto visit = [&](const std::vector<PlacementDef>& list) {
        for (const auto& p : list) {
            if (p.inlined) {
                collectReferences(*p.inlined, out);
            } else {
                out.emplace_back(p.symbol, p.path);
            }
        }
    };
    for (const auto& frame : def.frames) {
        visit(frame.children);
    }
    visit(def.always);
}

// Gives the factory a placement refers to: an inline definition is built on the spot without a
// symbol name, and a named one is looked up among this document's finished symbols, then in the
// base.
std::shared_ptr<const Factory> Reader::resolve(const PlacementDef& p) {
    if (p.inlined) {
        return build(*p.inlined, "");
    }
    auto it = _built.find(p.symbol);
    if (it != _built.end()) {
        return it->second;
    }
    if (_base != nullptr) {
        if (auto package = _base->packageOf(p.symbol)) {
            // The factory is shared with the earlier package, not copied. Holding it keeps it
            // alive even if that package is later removed from the library.
            return ArtworkParser::symbolsOf(*package).at(p.symbol);
        }
    }
    // read() has checked the names and built the used symbols first, so a valid document does not
    // get here.
    fail(child(p.path, "symbol"), "unknown symbol \"" + p.symbol + "\"");
}

// Adds object counts without letting them wrap around. Once a side is over the limit of 200000 the
// result stays at 200001; otherwise the sum is at most 400000. For example 150000 + 100000 gives
// 250000, and adding 5 to that gives 200001, still recognisably too many.
std::size_t saturatingAdd(std::size_t a, std::size_t b) {
    return a > ArtworkPackage::MAX_INSTANCE_OBJECTS || b > ArtworkPackage::MAX_INSTANCE_OBJECTS
               ? ArtworkPackage::MAX_INSTANCE_OBJECTS + 1
               : a + b;
}

// Turns a definition into a factory and computes its object count and nesting depth from those of
// its children. The symbols it uses have to be in _built or in the base already; inline children
// are built by recursion through resolve().
std::shared_ptr<const Factory> Reader::build(const Definition& def, const std::string& symbol) {
    std::shared_ptr<Factory> result;
    switch (def.kind) {
        case ArtworkPackage::Kind::SHAPE: {
            auto shape = std::make_shared<ArtworkShapeFactory>();
            shape->graphics = def.graphics;
            result = shape;
            break;
        }
        case ArtworkPackage::Kind::TEXT:
            // Copied because the definition is const and the factory still gets its symbol name
            // below.
            result = std::make_shared<ArtworkTextFactory>(*def.text);
            break;
        case ArtworkPackage::Kind::BITMAP:
            result = std::make_shared<ArtworkBitmapFactory>(*def.bitmap);
            break;
        case ArtworkPackage::Kind::CLIP: {
            auto clip = std::make_shared<ArtworkClipFactory>();
            clip->graphics = def.graphics;
            clip->play = def.play;
            clip->mouseChildren = def.mouseChildren;
            auto timeline = std::make_shared<Timeline>();
            // Starts at 1 for the clip itself. Children are added per frame they appear in, so
            // three frames with one shape each come to 1 + 3 = 4.
            std::size_t objects = 1;
            int depth = 1;
            // Placements shared by every frame are resolved once.
            std::vector<std::pair<const PlacementDef*, std::shared_ptr<const Factory>>> always;
            for (const auto& p : def.always) {
                always.emplace_back(&p, resolve(p));
            }
            for (const auto& frameDef : def.frames) {
                Timeline::Frame frame;
                frame.labels = frameDef.labels;
                // Starts again in each frame, so that the first unnamed child of a symbol gets the
                // same number in one frame as in the next.
                std::map<std::string, int> unnamedCount;
                std::set<std::string> keys;
                auto place = [&](const PlacementDef& p, std::shared_ptr<const Factory> factory) {
                    // The prefix keeps a fingerprint from being mistaken for a symbol of the same
                    // name.
                    std::string what = p.inlined ? "inline:" + p.inlineFingerprint : "symbol:" + p.symbol;
                    // A written key wins over the name; with neither, the child is numbered below.
                    std::string key = !p.key.empty() ? p.key : !p.name.empty() ? p.name : "";
                    if (key.empty()) {
                        key = "#";
                        // Counted per definition: two unnamed A_Dot children get "#0|symbol:A_Dot"
                        // and "#1|symbol:A_Dot", and an unnamed child of another symbol between
                        // them does not shift these numbers.
                        key += std::to_string(unnamedCount[what]++);
                    }
                    // The same key keeps a child only while it shows the same definition.
                    key += "|" + what;
                    // Tests the combined key, so two children may share a name in one frame when
                    // they show different definitions.
                    if (!keys.insert(key).second) {
                        fail(p.path,
                             "duplicate child key \"" + (p.key.empty() ? p.name : p.key) + "\" in one frame");
                    }
                    objects = saturatingAdd(objects, factory->objects);
                    // A shape has depth 1, a clip holding it 2, a clip holding that clip 3.
                    depth = std::max(depth, factory->depth + 1);
                    Timeline::Placement placement;
                    placement.key = key;
                    placement.name = p.name;
                    placement.x = p.x;
                    placement.y = p.y;
                    placement.scaleX = p.scaleX;
                    placement.scaleY = p.scaleY;
                    placement.rotation = p.rotation;
                    placement.alpha = p.alpha;
                    placement.visible = p.visible;
                    // Captures by value because the PlacementDef is gone once parsing ends. The
                    // captured factory also keeps the nested definition alive for as long as the
                    // timeline exists.
                    placement.create = [factory, name = p.name, mouse = p.mouseEnabled] {
                        auto object = factory->make();
                        object->setName(name);
                        if (!mouse) {
                            object->setMouseEnabled(false);
                        }
                        return object;
                    };
                    frame.placements.push_back(std::move(placement));
                };
                // The frame's own children come first and the "always" ones after them; the order
                // of placements follows from this.
                for (const auto& p : frameDef.children) {
                    place(p, resolve(p));
                }
                for (const auto& [p, factory] : always) {
                    place(*p, factory);
                }
                timeline->frames.push_back(std::move(frame));
            }
            clip->timeline = std::move(timeline);
            clip->objects = objects;
            clip->depth = depth;
            result = clip;
            break;
        }
    }
    // Set here for the four kinds alike. Inline definitions arrive with an empty symbol.
    result->kind = def.kind;
    result->symbol = symbol;
    // Checked for each definition as it is built, so a child that is too deep or too large is
    // refused before a clip can multiply it further.
    if (result->depth > ArtworkPackage::MAX_NESTING_DEPTH) {
        fail(def.path, "symbols are nested too deeply (more than " +
                           std::to_string(ArtworkPackage::MAX_NESTING_DEPTH) + " levels)");
    }
    if (result->objects > ArtworkPackage::MAX_INSTANCE_OBJECTS) {
        fail(def.path, "an instance would hold more than " +
                           std::to_string(ArtworkPackage::MAX_INSTANCE_OBJECTS) + " objects");
    }
    return result;
}

// Runs the steps in the order they depend on: fonts before definitions, because text formats look
// them up; all definitions before any references, because a symbol may use one written further
// down; and building in order of use.
void Reader::read(const json& document, ArtworkPackage* package) {
    _package = package;
    if (!document.is_object()) {
        fail("", std::string("a package is a JSON object, got ") + typeName(document));
    }
    checkKeys(document, "", {"format", "fonts", "symbols"});
    if (document.contains("format"sv) && document["format"] != FORMAT) {
        fail("/format", std::string("unknown format (expected \"") + FORMAT + "\")");
    }
    if (document.contains("fonts"sv)) {
        readFonts(objectAt(document, "fonts", ""), "/fonts", package);
    }
    if (!document.contains("symbols"sv)) {
        fail("", "missing \"symbols\"");
    }
    const json& symbols = objectAt(document, "symbols", "");

    // Read every definition, then build them so that each symbol comes after the ones it uses.
    std::map<std::string, std::unique_ptr<Definition>> defs;
    for (auto it = symbols.begin(); it != symbols.end(); ++it) {
        // Set first so that the refusals below name this symbol.
        _symbol = it.key();
        std::string path = child("/symbols", it.key());
        if (it.key().empty()) {
            fail(path, "empty symbol name");
        }
        if (_base != nullptr && _base->has(it.key())) {
            fail(path, "duplicate symbol \"" + it.key() + "\": an earlier package defines it");
        }
        defs[it.key()] = readDefinition(*it, path, 0);
    }
    // Within one document nlohmann keeps the last of repeated keys; the parser callback below
    // refuses them before we get here.

    std::map<std::string, std::vector<std::pair<std::string, std::string>>> uses;  // name -> (used, place)
    // How many different symbols of this document a symbol still waits for. Symbols of the base
    // are not counted, as they are already built.
    std::map<std::string, int> pending;                                            // unbuilt local uses
    std::map<std::string, std::vector<std::string>> usedBy;
    for (const auto& [name, def] : defs) {
        _symbol = name;
        auto& list = uses[name];
        collectReferences(*def, list);
        // A set, so that a symbol used five times is waited for once; building it later takes off
        // just one.
        std::set<std::string> local;
        for (const auto& [used, place] : list) {
            // Names of this document are tried before the base. An unknown name is refused here,
            // before anything is built.
            if (defs.count(used)) {
                local.insert(used);
            } else if (_base == nullptr || !_base->has(used)) {
                fail(child(place, "symbol"), "unknown symbol \"" + used + "\"");
            }
        }
        pending[name] = static_cast<int>(local.size());
        for (const auto& used : local) {
            // The reverse direction: when the used symbol is finished, these are the ones to tell.
            usedBy[used].push_back(name);
        }
    }
    // Symbols with nothing left to wait for. The loop below builds one, takes it off the count of
    // its users and adds those that reach 0. If A uses B and C, its count starts at 2 and A is
    // built after both.
    std::vector<std::string> ready;
    for (const auto& [name, count] : pending) {
        if (count == 0) {
            ready.push_back(name);
        }
    }
    while (!ready.empty()) {
        // A copy, since pop_back() destroys the string in the list.
        std::string name = ready.back();
        ready.pop_back();
        _symbol = name;
        _built[name] = build(*defs[name], name);
        for (const auto& user : usedBy[name]) {
            if (--pending[user] == 0) {
                ready.push_back(user);
            }
        }
    }
    // A symbol on a cycle waits for itself in the end, so its count never reaches 0 and neither
    // does that of its users. A symbol placed directly in itself is the shortest case.
    if (_built.size() != defs.size()) {
        // What is left lies on or behind a cycle: walk unbuilt uses until a symbol repeats.
        std::string at;
        // Any unbuilt symbol will do as a start; it may lie outside the cycle and merely lead to
        // it.
        for (const auto& [name, count] : pending) {
            if (!_built.count(name)) {
                at = name;
                break;
            }
        }
        std::vector<std::string> trail;
        std::map<std::string, std::size_t> seen;
        std::string place;
        // An unbuilt symbol has at least one unbuilt use in this document, so the walk can always
        // go on, and with a finite number of symbols it has to meet one again.
        while (!seen.count(at)) {
            seen[at] = trail.size();
            trail.push_back(at);
            for (const auto& [used, usedPlace] : uses[at]) {
                if (defs.count(used) && !_built.count(used)) {
                    at = used;
                    place = usedPlace;
                    break;
                }
            }
        }
        std::string cycle;
        // Starts where the repeated symbol was first seen, leaving out the way to the cycle. For A
        // using B, B using C and C using B, the trail is A, B, C and the text becomes "B -> C ->
        // B".
        for (std::size_t i = seen[at]; i < trail.size(); ++i) {
            cycle += trail[i] + " -> ";
        }
        // The last symbol on the trail holds the placement that closes the cycle, which is the one
        // place points at.
        _symbol = trail.back();
        fail(place, "nested symbols form a cycle: " + cycle + at);
    }
    // Done after the last possible refusal, so the package receives its symbols together.
    for (auto& [name, factory] : _built) {
        ArtworkParser::symbolsOf(*package)[name] = factory;
    }
}

// Builds the document from the parser's events, refusing repeated keys (nlohmann would keep the
// last of them silently: a package must not say two things) and nesting past MAX_DOCUMENT_DEPTH
// (the reader walks the document recursively). Each key costs one lookup in its object, so the
// build is linear in the size of the document.
class DocumentBuilder : public nlohmann::json_sax<json> {
public:
    // `size`: the document's length, to tell a document cut short from a broken one.
    explicit DocumentBuilder(std::size_t size) : _size(size) {}

    // To be asked after parsing: an error is kept here instead of being thrown.
    bool refused() const { return _refused; }
    const ArtworkError& error() const { return _error; }
    const json& document() const { return _document; }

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
        // Looks the key up and reserves its slot in one step. The null is overwritten when the
        // value arrives.
        auto [it, added] = level.value->get_ref<json::object_t&>().emplace(name, nullptr);
        if (!added) {
            const std::string place = child(pathHere(), name);
            std::string symbol;
            if (place.rfind("/symbols/", 0) == 0) {
                // Cuts out the part after "/symbols/", which has 9 characters, up to the next
                // slash: "/symbols/A_Main/frames" gives "A_Main". Without a further slash the rest
                // of the text is taken.
                symbol = place.substr(9, place.find('/', 9) - 9);
            }
            return refuse({symbol, place, "duplicate key \"" + name + "\" (defined twice)"});
        }
        // Both point into a map node, which stays in place as more keys are added.
        level.key = &it->first;
        level.slot = &it->second;
        return true;
    }

    // Called by the library on malformed input. It shortens the library's message to its useful
    // part and returns false, as the parser asks for no further events then.
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::json::exception& e) override {
        std::string what = e.what();
        if (e.id == 406) {  // a number too large for a double
            auto end = what.find("] ");
            // Cuts off the bracketed exception name in front of the message.
            return refuse(
                {"", "", "bad number: " + (end == std::string::npos ? what : what.substr(end + 2))});
        }
        auto colon = what.rfind(": ");
        return refuse({"", "byte " + std::to_string(byte),
                       (byte >= _size ? "truncated document: " : "broken document: ") +
                           (colon == std::string::npos ? what : what.substr(colon + 2))});
    }

private:
    // An object or array that is still open. For an object, key and slot are set by key() before
    // the value arrives; an array leaves them null.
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
            // Taken after push_back, which may move the items to new memory.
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
        // Tested before the new level is added, so 512 levels are accepted and the next is
        // refused.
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
        // Just forgets the pointer; the finished value already sits in its parent.
        _open.pop_back();
        return true;
    }
    bool refuse(ArtworkError error) {
        // The first error is kept. The false result tells the parser to stop.
        if (!_refused) {
            _refused = true;
            _error = std::move(error);
        }
        return false;
    }
    // The JSON pointer of the innermost open value (for error places only).
    std::string pathHere() const {
        std::string path;
        // Leaves out the innermost level: the path leads to that value, and key() appends the name
        // being read. With just the root open the result is "", so a repeated top-level key
        // "fonts" is reported at "/fonts".
        for (std::size_t i = 0; i + 1 < _open.size(); ++i) {
            const Level& level = _open[i];
            if (level.value->is_array()) {
                // The element being read is the last one in the array so far, hence size() - 1.
                path = child(path, level.value->size() - 1);
            } else if (level.key != nullptr) {
                path = child(path, *level.key);
            }
        }
        return path;
    }

    // Owns the tree that the pointers in _open lead into.
    json _document;
    std::vector<Level> _open;
    bool _refused = false;
    ArtworkError _error;
    std::size_t _size;
};

}  // namespace

std::shared_ptr<const ArtworkPackage> ArtworkParser::parse(const std::uint8_t* data, std::size_t size,
                                                           ArtworkError* error, const ArtworkLibrary* base) {
    // Fills in the caller's error if one is wanted and gives the nullptr to return.
    auto refuse = [&](ArtworkError e) -> std::shared_ptr<const ArtworkPackage> {
        if (error != nullptr) {
            *error = std::move(e);
        }
        return nullptr;
    };
    if (data == nullptr || size == 0) {
        return refuse({"", "byte 0", "empty package"});
    }
    // Checked before parsing, so an oversized document costs no memory for its tree.
    if (size > ArtworkPackage::MAX_DOCUMENT_BYTES) {
        return refuse(
            {"", "", "package larger than " + std::to_string(ArtworkPackage::MAX_DOCUMENT_BYTES) + " bytes"});
    }
    DocumentBuilder builder(size);
    try {
        // The result is not needed: the builder returns false just after noting a refusal, which
        // is asked for below.
        json::sax_parse(data, data + size, &builder);
    } catch (const std::exception& e) {
        return refuse({"", "", std::string("broken document: ") + e.what()});
    }
    if (builder.refused()) {
        return refuse(builder.error());
    }
    const json& document = builder.document();
    // Created with new because the constructor is private and std::make_shared could not reach it.
    auto package = std::shared_ptr<ArtworkPackage>(new ArtworkPackage());
    try {
        Reader reader(base);
        reader.read(document, package.get());
    } catch (const Refusal& refusal) {
        return refuse(refusal.error);
    } catch (const std::exception& e) {
        return refuse({"", "", std::string("unreadable package: ") + e.what()});
    }
    // From here on the package is seen as const, which is what lets instances and later packages
    // share its factories.
    return package;
}

}  // namespace platform
