/*
 * Turns a parsed package document into one ArtworkDefinition tree per symbol, giving up at the
 * first fault. read takes the fonts before the symbols, because text formats look their font up in
 * the map that readFonts fills through _fonts. readDefinition picks a reader by type; a clip goes
 * on through frames and placements, and an inline placement comes back to readDefinition one level
 * deeper. Faults leave through _json.fail, which throws, so the code after a check relies on what
 * was checked. Names of placed symbols stay plain strings, which collectReferences can list
 * afterwards.
 */
#include "platform/artwork/ArtworkDefinitionReader.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/Base64.h"
#include "platform/display/BitmapData.h"

namespace platform {

namespace {

using namespace std::string_view_literals;  // keys as views: looked up without measuring them
using Op = ArtworkGraphicsOp::Op;
using Placement = ArtworkDefinition::Placement;

constexpr const char* FORMAT = "tornevik-artwork/1";
// Counts inline definitions nested in one another, not frames or placements: a symbol itself is at
// depth 0, depth 32 is still read and depth 33 is refused.
constexpr int MAX_INLINE_DEPTH = 32;
constexpr double HUGE_COORD = ArtworkCheckedJson::HUGE_COORD;

std::string child(const std::string& path, const std::string& key) {
    return ArtworkPlace::child(path, key);
}
std::string child(const std::string& path, std::size_t index) {
    return ArtworkPlace::child(path, index);
}

// How a drawing command is written: its name, how many numbers it takes and which of them are
// colours.
struct CommandSpec {
    const char* name;
    Op op;
    // A command accepts from required to required + optional arguments, colours included;
    // beginGradientFill with 4 and 1 takes 4 or 5.
    int required, optional;
    // Positions count from 0 after the command name, so color1 = 1 for lineStyle means command[2]
    // in the document.
    int color1, color2;  // argument positions of colours, -1 for none
};

// No row may take more than six arguments in total, as drawRoundRect does with 5 + 1: readGraphics
// collects them in an array of six without a further bounds check.
constexpr CommandSpec COMMANDS[] = {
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

// Puts the numbers of a command that are not colours into its operands, with the defaults of
// the optional ones.
void setOperands(ArtworkGraphicsOp& op, const double (&numbers)[6], int given) {
    // `given` counts the colours but `numbers` has them squeezed out, so the two do not line up.
    // ["lineStyle", 2, "#FF0000", 0.5] has given = 3 and numbers = {2, 0.5}, which makes v[0] = 2
    // and v[1] = 0.5.
    switch (op.op) {
        case Op::LINE_STYLE:  // thickness, alpha
            op.v[0] = given >= 1 ? numbers[0] : -1;
            op.v[1] = given >= 3 ? numbers[1] : 1;
            break;
        case Op::BEGIN_FILL:  // alpha
            // The alpha is the second argument but the first number, as the colour before it went
            // to op.color.
            op.v[0] = given >= 2 ? numbers[0] : 1;
            break;
        case Op::BEGIN_GRADIENT:  // from alpha, to alpha, angle
            op.v[0] = numbers[0];
            op.v[1] = numbers[1];
            // The angle is the fifth argument but the third number, because two colours were taken
            // out; without it the gradient gets 90.
            op.v[2] = given >= 5 ? numbers[2] : 90;
            break;
        case Op::ROUND_RECT:
            std::copy(numbers, numbers + 5, op.v);
            // A missing sixth number becomes -1 rather than 0, so that it stays distinct from a
            // written 0; replay hands the -1 on to drawRoundRect.
            op.v[5] = given >= 6 ? numbers[5] : -1;
            break;
        default:
            // Copying all six is right for every remaining command: the numbers not given are
            // still 0, and replay reads only the operands that the command has.
            std::copy(numbers, numbers + 6, op.v);
    }
}

// Finds an entry by exact, case-sensitive name and returns a pointer into the table itself, or
// nullptr. The table must outlive the use of the result, which is why the callers keep theirs
// static.
template <class T, std::size_t N>
const std::pair<const char*, T>* findNamed(const std::pair<const char*, T> (&table)[N],
                                           const std::string& name) {
    auto found =
        std::find_if(std::begin(table), std::end(table), [&](const auto& s) { return name == s.first; });
    return found == std::end(table) ? nullptr : found;
}

}  // namespace

ArtworkDefinitionReader::Definitions ArtworkDefinitionReader::read(
    const json& document, std::map<std::string, std::string>& fonts) {
    // Only a pointer to the caller's map is kept. It must be set before readFonts or fontKnown
    // runs, since both go through it without a null check.
    _fonts = &fonts;
    // Faults outside any symbol carry an empty name; this also clears the name left by an earlier
    // read with the same reader.
    _json.setSymbol("");
    if (!document.is_object()) {
        _json.fail("",
                   std::string("a package is a JSON object, got ") + ArtworkCheckedJson::typeName(document));
    }
    _json.checkKeys(document, "", {"format", "fonts", "symbols"});
    // The format is optional, but when present it must equal FORMAT exactly; a value that is not a
    // string compares unequal and is refused too.
    if (document.contains("format"sv) && document["format"] != FORMAT) {
        _json.fail("/format", std::string("unknown format (expected \"") + FORMAT + "\")");
    }
    if (document.contains("fonts"sv)) {
        readFonts(_json.objectAt(document, "fonts", ""), "/fonts");
    }
    // The key is required, yet an object without entries is accepted and gives an empty map.
    if (!document.contains("symbols"sv)) {
        _json.fail("", "missing \"symbols\"");
    }
    const json& symbols = _json.objectAt(document, "symbols", "");
    // Repeated keys never get here: ArtworkJsonDocument refuses them.
    Definitions defs;
    for (auto it = symbols.begin(); it != symbols.end(); ++it) {
        // Set before the checks on this entry, so that even a fault in its name is reported under
        // the right symbol.
        _json.setSymbol(it.key());
        std::string path = child("/symbols", it.key());
        if (it.key().empty()) {
            _json.fail(path, "empty symbol name");
        }
        // Without a base library there is nothing to clash with; with one, a package can add
        // symbols but not replace those already there.
        if (_base != nullptr && _base->has(it.key())) {
            _json.fail(path, "duplicate symbol \"" + it.key() + "\": an earlier package defines it");
        }
        defs[it.key()] = readDefinition(*it, path, 0);
    }
    return defs;
}

void ArtworkDefinitionReader::readFonts(const json& fonts, const std::string& path) {
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        std::string place = child(path, it.key());
        // The type test has to come first: get_ref may only be asked for a string when the value
        // is one. Empty families are refused because fontKnown takes an empty family from the base
        // to mean an unknown font.
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            _json.fail(place, "a font maps to the name of an installed font family");
        }
        if (_base != nullptr && !_base->fontFamily(it.key()).empty()) {
            _json.fail(place, "duplicate font \"" + it.key() + "\": an earlier package defines it");
        }
        (*_fonts)[it.key()] = it->get<std::string>();
    }
}

// Looks in the fonts of this package first and in the base library second. `family` is written
// either way and ends up empty when the result is false.
bool ArtworkDefinitionReader::fontKnown(const std::string& name, std::string& family) const {
    auto it = _fonts->find(name);
    if (it != _fonts->end()) {
        family = it->second;
        return true;
    }
    family = _base != nullptr ? _base->fontFamily(name) : "";
    return !family.empty();
}

// Checks each command against its row in COMMANDS, separates colours from plain numbers and lets
// setOperands place the numbers. The resulting list keeps the document's order, which matters
// because replay issues the calls one after another.
std::vector<ArtworkGraphicsOp> ArtworkDefinitionReader::readGraphics(const json& value,
                                                                     const std::string& path) const {
    if (!value.is_array()) {
        _json.fail(path,
                   std::string("graphics is a list of commands, got ") + ArtworkCheckedJson::typeName(value));
    }
    std::vector<ArtworkGraphicsOp> ops;
    ops.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const ArtworkPlace place(path, i);
        const json& command = value[i];
        if (!command.is_array() || command.empty() || !command[0].is_string()) {
            _json.fail(place.text(), "a drawing command is [\"name\", numbers...]");
        }
        const std::string& name = command[0].get_ref<const std::string&>();
        auto spec = std::find_if(std::begin(COMMANDS), std::end(COMMANDS),
                                 [&](const CommandSpec& s) { return name == s.name; });
        if (spec == std::end(COMMANDS)) {
            _json.fail(ArtworkPlace(path, i, 0).text(), "unknown drawing command \"" + name + "\"");
        }
        // The first element is the name, so the arguments are one fewer than the elements; the
        // array is known not to be empty here.
        int given = static_cast<int>(command.size()) - 1;
        // This check also protects the loop below: it bounds `given` by the row's total, so that
        // `numbers` cannot overflow.
        if (given < spec->required || given > spec->required + spec->optional) {
            _json.fail(place.text(),
                       name + " takes " + std::to_string(spec->required) +
                           (spec->optional ? " to " + std::to_string(spec->required + spec->optional) : "") +
                           " arguments, got " + std::to_string(given));
        }
        ArtworkGraphicsOp op{spec->op};
        // Numbers that are not colours, in order.
        double numbers[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        // `a` is the position as written and `count` the position among plain numbers. For
        // beginFill with a colour and an alpha, a = 0 fills op.color and a = 1 fills numbers[0].
        for (int a = 0; a < given; ++a) {
            const json& arg = command[a + 1];
            const ArtworkPlace argPlace(path, i, std::size_t(a + 1));
            if (a == spec->color1) {
                op.color = _json.color(arg, argPlace);
            } else if (a == spec->color2) {
                op.color2 = _json.color(arg, argPlace);
            } else {
                numbers[count++] = _json.numberValue(arg, argPlace, -HUGE_COORD, HUGE_COORD);
            }
        }
        setOperands(op, numbers, given);
        for (double alpha :
             {spec->op == Op::LINE_STYLE ? op.v[1] : 1.0, spec->op == Op::BEGIN_FILL ? op.v[0] : 1.0}) {
            if (alpha < 0 || alpha > 1) {
                _json.fail(place.text(), "bad number: an alpha is 0 to 1");
            }
        }
        ops.push_back(op);
    }
    return ops;
}

// Builds one definition, either a symbol's own (depth 0) or one written inline in a placement. The
// depth limit bounds the recursion through readClip and readPlacement, and with it the recursion
// of collectReferences over the result.
std::unique_ptr<ArtworkDefinition> ArtworkDefinitionReader::readDefinition(const json& value,
                                                                           const std::string& path,
                                                                           int depth) {
    if (depth > MAX_INLINE_DEPTH) {
        _json.fail(path, "inline definitions are nested too deeply");
    }
    if (!value.is_object()) {
        _json.fail(path,
                   std::string("a definition is an object, got ") + ArtworkCheckedJson::typeName(value));
    }
    auto def = std::make_unique<ArtworkDefinition>();
    // Set before the type is handled, since readClip, readText and readBitmap take their place for
    // messages from def.path.
    def->path = path;
    // The type is read before any key check because the allowed keys depend on it. A missing type
    // reads as "" and falls through to the last branch, which words its message accordingly.
    std::string type = _json.string(value, "type", "", path);
    if (type == "clip") {
        def->kind = ArtworkPackage::Kind::CLIP;
        readClip(value, *def, depth);
    } else if (type == "shape") {
        def->kind = ArtworkPackage::Kind::SHAPE;
        _json.checkKeys(value, path, {"type", "graphics"});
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
        _json.fail(child(path, "type"), type.empty() ? "missing \"type\" (clip, shape, text or bitmap)"
                                                     : "unknown type \"" + type + "\"");
    }
    return def;
}

// Reads the two ways of writing a clip into the same form: whether it has "frames", "children" or
// neither, def.frames holds at least one frame afterwards. The depth is passed on unchanged, as
// only an inline definition adds a level.
void ArtworkDefinitionReader::readClip(const json& value, ArtworkDefinition& def, int depth) {
    const std::string& path = def.path;
    _json.checkKeys(value, path,
                    {"type", "frames", "children", "always", "graphics", "play", "mouseChildren"});
    if (value.contains("graphics"sv)) {
        def.graphics = readGraphics(value["graphics"], child(path, "graphics"));
    }
    def.play = _json.boolean(value, "play", false, path);
    def.mouseChildren = _json.boolean(value, "mouseChildren", true, path);
    bool hasFrames = value.contains("frames"sv), hasChildren = value.contains("children"sv);
    if (hasFrames && hasChildren) {
        _json.fail(path, "a clip has either \"frames\" or \"children\", not both");
    }
    if (hasChildren) {
        ArtworkDefinition::Frame frame;
        // The document has no frame entry of its own here, so the single frame is reported at the
        // place of the clip.
        frame.path = path;
        frame.children = readPlacements(value["children"], child(path, "children"), depth);
        def.frames.push_back(std::move(frame));
    } else if (hasFrames) {
        readFrames(value["frames"], child(path, "frames"), def, depth);
    } else {
        // A clip with neither key still gets one empty frame, for instance when it has only
        // graphics or "always" children.
        def.frames.emplace_back();
        def.frames.back().path = path;
    }
    if (value.contains("always"sv)) {
        def.always = readPlacements(value["always"], child(path, "always"), depth);
    }
}

void ArtworkDefinitionReader::readFrames(const json& frames, const std::string& framesPath,
                                         ArtworkDefinition& def, int depth) {
    if (!frames.is_array() || frames.empty()) {
        _json.fail(framesPath, "\"frames\" is a list of at least one frame");
    }
    // Shared by all frames of the clip, so a label may occur once in the whole clip: "open" on
    // frames 0 and 3 is refused, as is "open" twice in one list.
    std::set<std::string> labels;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::string place = child(framesPath, i);
        const json& f = frames[i];
        if (!f.is_object()) {
            _json.fail(place, std::string("a frame is an object, got ") + ArtworkCheckedJson::typeName(f));
        }
        _json.checkKeys(f, place, {"label", "labels", "children"});
        ArtworkDefinition::Frame frame;
        frame.path = place;
        if (f.contains("label"sv) && f.contains("labels"sv)) {
            _json.fail(place, "a frame has either \"label\" or \"labels\"");
        }
        // A single label becomes a list of one, so the checks for empty and repeated labels below
        // cover both spellings. An empty "labels" list is accepted and leaves the frame
        // unlabelled.
        if (f.contains("label"sv)) {
            frame.labels.push_back(_json.string(f, "label", "", place));
        } else if (f.contains("labels"sv)) {
            const json& list = f["labels"];
            if (!list.is_array()) {
                _json.fail(child(place, "labels"), "\"labels\" is a list of strings");
            }
            for (std::size_t l = 0; l < list.size(); ++l) {
                if (!list[l].is_string()) {
                    _json.fail(child(child(place, "labels"), l), "a label is a string");
                }
                frame.labels.push_back(list[l].get<std::string>());
            }
        }
        for (const auto& label : frame.labels) {
            if (label.empty()) {
                _json.fail(place, "a label is not empty");
            }
            if (!labels.insert(label).second) {
                _json.fail(place, "duplicate label \"" + label + "\"");
            }
        }
        if (f.contains("children"sv)) {
            frame.children = readPlacements(f["children"], child(place, "children"), depth);
        }
        def.frames.push_back(std::move(frame));
    }
}

std::vector<Placement> ArtworkDefinitionReader::readPlacements(const json& value, const std::string& path,
                                                               int depth) {
    if (!value.is_array()) {
        _json.fail(path, std::string("children are a list of placements, got ") +
                             ArtworkCheckedJson::typeName(value));
    }
    std::vector<Placement> list;
    list.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The index goes into the path, so a fault in the third child is reported under
        // ".../children/2".
        list.push_back(readPlacement(value[i], child(path, i), depth));
    }
    return list;
}

Placement ArtworkDefinitionReader::readPlacement(const json& value, const std::string& path, int depth) {
    if (!value.is_object()) {
        _json.fail(path, std::string("a placement is an object, got ") + ArtworkCheckedJson::typeName(value));
    }
    // The order must match the key list passed to checkKeys below, because at[i] receives the
    // value of the i-th key. A new key goes into both at the same position, before KEYS, which is
    // the count that sizes the array.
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
    // Left uninitialised because checkKeys sets each slot, with nullptr for an absent key. The
    // pointers refer into `value` and own nothing.
    const json* at[KEYS];
    _json.checkKeys(value, path,
                    {"symbol", "inline", "name", "key", "x", "y", "scale", "scaleX", "scaleY", "rotation",
                     "alpha", "visible", "mouseEnabled"},
                    at);
    Placement p;
    p.path = path;
    // The two tests are equal when both keys are present or both are absent, so this one
    // comparison refuses either case.
    if ((at[SYMBOL] != nullptr) == (at[INLINE] != nullptr)) {
        _json.fail(path, "a placement names a \"symbol\" or has an \"inline\" definition");
    }
    if (at[SYMBOL] != nullptr) {
        p.symbol = _json.string(at[SYMBOL], "symbol", "", path);
        if (p.symbol.empty()) {
            _json.fail(child(path, "symbol"), "empty symbol name");
        }
    } else {
        // The only place where the depth grows.
        p.inlined = readDefinition(*at[INLINE], child(path, "inline"), depth + 1);
        // Hashes the content and not the place, so equal inline definitions share a fingerprint
        // wherever they stand. The order in which keys were written makes no difference, since
        // nlohmann::json keeps objects sorted by key.
        p.inlineFingerprint = std::to_string(std::hash<json>{}(*at[INLINE]));
    }
    p.name = _json.string(at[NAME], "name", "", path);
    p.key = _json.string(at[KEY], "key", "", path);
    p.x = _json.number(at[X], "x", 0, path, -HUGE_COORD, HUGE_COORD);
    p.y = _json.number(at[Y], "y", 0, path, -HUGE_COORD, HUGE_COORD);
    // "scale" is only the fallback for the two axes: {"scale": 2, "scaleX": 3} gives scaleX 3 and
    // scaleY 2, and with none of the three both are 1.
    double scale = _json.number(at[SCALE], "scale", 1, path, -1e4, 1e4);
    p.scaleX = _json.number(at[SCALE_X], "scaleX", scale, path, -1e4, 1e4);
    p.scaleY = _json.number(at[SCALE_Y], "scaleY", scale, path, -1e4, 1e4);
    p.rotation = _json.number(at[ROTATION], "rotation", 0, path, -1e6, 1e6);
    p.alpha = _json.number(at[ALPHA], "alpha", 1, path, 0, 1);
    p.visible = _json.boolean(at[VISIBLE], "visible", true, path);
    p.mouseEnabled = _json.boolean(at[MOUSE_ENABLED], "mouseEnabled", true, path);
    return p;
}

void ArtworkDefinitionReader::readText(const json& value, ArtworkDefinition& def) {
    const std::string& path = def.path;
    _json.checkKeys(value, path,
                    {"type", "width", "height", "text", "html", "format", "input", "restrict", "maxChars",
                     "multiline", "wordWrap", "password", "selectable", "autoSize", "background",
                     "backgroundColor", "border", "borderColor", "tabIndex"});
    auto t = std::make_shared<ArtworkTextFactory>();
    t->kind = ArtworkPackage::Kind::TEXT;
    t->width = _json.number(value, "width", 100, path, 0, HUGE_COORD);
    t->height = _json.number(value, "height", 100, path, 0, HUGE_COORD);
    if (value.contains("text"sv) && value.contains("html"sv)) {
        _json.fail(path, "a text field has either \"text\" or \"html\"");
    }
    // The presence of "html" decides how the text is treated, even if its value is empty. With
    // neither key the field gets empty plain text.
    t->html = value.contains("html"sv);
    t->text = _json.string(value, t->html ? "html" : "text", "", path);
    t->input = _json.boolean(value, "input", false, path);
    t->restrict = _json.string(value, "restrict", "", path);
    // The range is checked before the cast, so the value fits an int; the cast drops any fraction.
    t->maxChars = static_cast<int>(_json.number(value, "maxChars", 0, path, 0, 1e6));
    // Finds the fraction that the cast dropped: 2.5 became 2 and differs, while 2.0 passes.
    // Reading a double is possible here because number() has already checked the type.
    if (value.contains("maxChars"sv) && value["maxChars"].get<double>() != t->maxChars) {
        _json.fail(child(path, "maxChars"), "bad number: maxChars is a whole number");
    }
    t->multiline = _json.boolean(value, "multiline", false, path);
    t->wordWrap = _json.boolean(value, "wordWrap", false, path);
    t->password = _json.boolean(value, "password", false, path);
    t->selectable = _json.boolean(value, "selectable", true, path);
    static const std::pair<const char*, TextAutoSize> SIZES[] = {{"none", TextAutoSize::NONE},
                                                                 {"left", TextAutoSize::LEFT},
                                                                 {"center", TextAutoSize::CENTER},
                                                                 {"right", TextAutoSize::RIGHT}};
    // The string looked up is a temporary, but the result points into SIZES and stays valid. An
    // absent key looks up "none".
    auto size = findNamed(SIZES, _json.string(value, "autoSize", "none", path));
    if (size == nullptr) {
        _json.fail(child(path, "autoSize"), "autoSize is none, left, center or right");
    }
    t->autoSize = size->second;
    t->background = _json.boolean(value, "background", false, path);
    t->backgroundColor = _json.colorAt(value, "backgroundColor", 0xFFFFFF, path);
    t->border = _json.boolean(value, "border", false, path);
    t->borderColor = _json.colorAt(value, "borderColor", 0x000000, path);
    t->tabIndex = static_cast<int>(_json.number(value, "tabIndex", -1, path, -1, 1e6));
    // Without this key the format keeps the values the factory was created with.
    if (value.contains("format"sv)) {
        readTextFormat(_json.objectAt(value, "format", path), child(path, "format"), t->format);
    }
    def.text = std::move(t);
}

// `format` must arrive with its size and colour set, because those present values are the
// fallbacks when the keys are absent. Bold, italic, underline, alignment and spacing are instead
// set to fixed defaults.
void ArtworkDefinitionReader::readTextFormat(const json& f, const std::string& fp, TextFormat& format) {
    _json.checkKeys(
        f, fp, {"font", "size", "color", "bold", "italic", "underline", "align", "leading", "letterSpacing"});
    if (f.contains("font"sv)) {
        std::string name = _json.string(f, "font", "", fp), family;
        if (!fontKnown(name, family)) {
            _json.fail(child(fp, "font"), "unknown font \"" + name + "\" (not in \"fonts\")");
        }
        // What is stored is the installed family, not the package's name for it. Without "font"
        // the field is left as it came.
        format.font = family;
    }
    format.size = _json.number(f, "size", *format.size, fp, 1, 1000);
    format.color = _json.colorAt(f, "color", *format.color, fp);
    format.bold = _json.boolean(f, "bold", false, fp);
    format.italic = _json.boolean(f, "italic", false, fp);
    format.underline = _json.boolean(f, "underline", false, fp);
    static const std::pair<const char*, TextAlign> ALIGNS[] = {{"left", TextAlign::LEFT},
                                                               {"center", TextAlign::CENTER},
                                                               {"right", TextAlign::RIGHT},
                                                               {"justify", TextAlign::JUSTIFY}};
    auto align = findNamed(ALIGNS, _json.string(f, "align", "left", fp));
    if (align == nullptr) {
        _json.fail(child(fp, "align"), "align is left, center, right or justify");
    }
    format.align = align->second;
    format.leading = _json.number(f, "leading", 0, fp, -1000, 1000);
    format.letterSpacing = _json.number(f, "letterSpacing", 0, fp, -1000, 1000);
}

void ArtworkDefinitionReader::readBitmap(const json& value, ArtworkDefinition& def) {
    const std::string& path = def.path;
    _json.checkKeys(value, path, {"type", "png", "smoothing"});
    auto b = std::make_shared<ArtworkBitmapFactory>();
    b->kind = ArtworkPackage::Kind::BITMAP;
    b->smoothing = _json.boolean(value, "smoothing", true, path);
    if (!value.contains("png"sv)) {
        _json.fail(path, "missing image: a bitmap needs \"png\" (base64)");
    }
    std::string data = _json.string(value, "png", "", path);
    std::vector<std::uint8_t> bytes;
    // An empty string is refused explicitly, so the decoder always gets some text to work on.
    if (data.empty() || !Base64::decode(data, bytes)) {
        _json.fail(child(path, "png"), "missing image: \"png\" is not base64 image data");
    }
    // The image is decoded while reading, so a broken one is refused with its place in the
    // document rather than when an instance is made.
    b->image = BitmapData::decode(bytes);
    // The encoded bytes are kept next to the decoded image. The move empties `bytes`, so it has to
    // follow the decoding.
    b->encoded = std::move(bytes);
    if (!b->image) {
        _json.fail(child(path, "png"), "undecodable image");
    }
    def.bitmap = std::move(b);
}

// Walks the frames in order and then "always", appending a (symbol, place) pair per named
// placement without removing repeats. References inside inline definitions count as those of the
// enclosing definition. Shapes, texts and bitmaps have no frames and add nothing.
void ArtworkDefinitionReader::collectReferences(const ArtworkDefinition& def,
                                                std::vector<std::pair<std::string, std::string>>& out) {
    auto visit = [&](const std::vector<Placement>& list) {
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

}  // namespace platform
