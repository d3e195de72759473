/*
 * Decodes a package from its binary image in one forward pass: header, strings, fonts, then
 * records, each of which may refer only to strings and records already read. The cursor _at moves
 * over the bytes through take(), and a failed check throws an ArtworkRefusal that becomes a null
 * result and an error. Reading in place runs the same pass but swaps each record for a small
 * summary and its byte offset. Kept::decode() later starts another reader at that offset to build
 * the real factory, and those it places, on first use.
 */
#include "platform/artwork/ArtworkImageReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/artwork/ArtworkFactory.h"
#include "platform/artwork/ArtworkImageFormat.h"
#include "platform/artwork/ArtworkParser.h"
#include "platform/artwork/ArtworkRefusal.h"
#include "platform/display/BitmapData.h"

namespace platform {

namespace {

using Format = ArtworkImageFormat;

// The fewest bytes a record of each part takes: counts read against them can never ask for more
// items than the image could hold.
constexpr std::size_t STRING_BYTES = 4;
constexpr std::size_t FONT_BYTES = 8;
constexpr std::size_t RECORD_BYTES = 5;
constexpr std::size_t OP_BYTES = 1 + 4 + 4;
constexpr std::size_t FRAME_BYTES = 8;
constexpr std::size_t PLACEMENT_BYTES = 4 + 4 + 4 + 1;

}  // namespace

// The image of a package read in place, and the records decoded from it so far.
struct ArtworkImageReader::Kept : std::enable_shared_from_this<Kept> {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::vector<std::string_view> strings;
    std::vector<std::size_t> offsets;  // where each record starts
    // One slot per record, sized once, after the check. decode() hands out references to these
    // slots and fills earlier ones while a clip is being read, so the vector must not grow
    // afterwards. The factories in it may hold each other but not this Kept, so no ownership cycle
    // forms.
    std::vector<std::shared_ptr<const Factory>> decoded;

    // The record's factory, decoded on the first call. The image was checked whole when it was
    // read, so the same bytes decode again without a refusal.
    const std::shared_ptr<const Factory>& decode(std::uint32_t record) {
        std::shared_ptr<const Factory>& slot = decoded[record];
        if (!slot) {
            ArtworkImageReader reader(data, size);
            reader._strings = &strings;
            reader._kept = shared_from_this();
            reader._at = data + offsets[record];
            // With the record's number set, recordsBefore() applies the same bound as during the
            // check, and placed() decodes the children through this function. A clip places only
            // lower numbers, so the recursion ends.
            reader._decoding = record;
            slot = reader.readRecord();
        }
        return slot;
    }
};

// What checking an image in place keeps of a record: what the checks of the clips placing it need.
struct ArtworkImageReader::Checked : Factory {
    // Not reached: a clip that holds this object is read only to be checked, and keep() replaces
    // that clip before anything can instantiate it.
    std::shared_ptr<DisplayObject> make() const override { return nullptr; }
};

// A symbol of a package read in place, decoded from the image at its first use.
struct ArtworkImageReader::KeptSymbol : Factory {
    std::shared_ptr<Kept> kept;
    std::uint32_t record = 0;

    std::shared_ptr<DisplayObject> make() const override { return kept->decode(record)->make(); }
    // ArtworkImageWriter casts factories to their concrete types, so it has to be given the
    // decoded one rather than this wrapper.
    const Factory& resolved() const override { return *kept->decode(record); }
};

std::shared_ptr<const ArtworkPackage> ArtworkImageReader::read(const std::uint8_t* data, std::size_t size,
                                                               ArtworkError* error) {
    return readPackage(data, size, error, false);
}

std::shared_ptr<const ArtworkPackage> ArtworkImageReader::readInPlace(const std::uint8_t* data,
                                                                      std::size_t size, ArtworkError* error) {
    return readPackage(data, size, error, true);
}

std::shared_ptr<const ArtworkPackage> ArtworkImageReader::readPackage(const std::uint8_t* data,
                                                                      std::size_t size, ArtworkError* error,
                                                                      bool inPlace) {
    auto package = std::shared_ptr<ArtworkPackage>(new ArtworkPackage());
    try {
        if (data == nullptr) {
            throw ArtworkRefusal{{"", "byte 0", "broken image: no data"}};
        }
        ArtworkImageReader reader(data, size);
        if (inPlace) {
            // Set before the pass, because readPackage() decides by _kept whether to keep
            // definitions. The string table moves over only after the pass, since text() reads it
            // from the reader until then.
            reader._kept = std::make_shared<Kept>();
            reader._kept->data = data;
            reader._kept->size = size;
        }
        reader.readPackage(*package);
        if (inPlace) {
            reader._kept->strings = std::move(reader._ownStrings);
            reader._kept->decoded.resize(reader._records.size());
        }
    } catch (const ArtworkRefusal& refusal) {
        if (error != nullptr) {
            *error = refusal.error;
        }
        return nullptr;
    }
    return package;
}

// Reports the cursor's offset, which is why callers often move _at back first: the error then
// names the value at fault instead of the byte after it.
void ArtworkImageReader::fail(const std::string& message) const {
    throw ArtworkRefusal{{"", "byte " + std::to_string(_at - _start), "broken image: " + message}};
}

const std::uint8_t* ArtworkImageReader::take(std::size_t bytes) {
    // Compares with the bytes left instead of forming _at + bytes, which could point far past the
    // image for a large length. On failure the cursor stays at the start of the read.
    if (std::size_t(_end - _at) < bytes) {
        fail("cut short");
    }
    const std::uint8_t* at = _at;
    _at += bytes;
    return at;
}

std::uint8_t ArtworkImageReader::u8Below(unsigned limit, const char* what) {
    std::uint8_t value = u8();
    if (value >= limit) {
        --_at;
        fail(std::string("unknown ") + what + " " + std::to_string(value));
    }
    return value;
}

bool ArtworkImageReader::flag() {
    return u8Below(2, "flag") != 0;
}

std::uint16_t ArtworkImageReader::u16() {
    return Format::fromLittleEndian<std::uint16_t>(take(2));
}

std::uint32_t ArtworkImageReader::u32() {
    return Format::fromLittleEndian<std::uint32_t>(take(4));
}

double ArtworkImageReader::f64() {
    double value = Format::fromLittleEndian<double>(take(8));
    if (!std::isfinite(value)) {
        _at -= 8;
        fail("a number is not finite");
    }
    return value;
}

std::uint32_t ArtworkImageReader::count(std::size_t itemBytes) {
    std::uint32_t n = u32();
    // Dividing the bytes left avoids a product that could overflow. With 1299 bytes left and 13
    // per placement the quotient is 99, so a count of 100 is refused. Callers size vectors from
    // the result, so this bounds their allocations by the image's size.
    if (n > std::size_t(_end - _at) / itemBytes) {
        _at -= 4;
        fail("a count of " + std::to_string(n) + " is more than the image holds");
    }
    return n;
}

std::string_view ArtworkImageReader::text() {
    std::uint32_t index = u32();
    if (index >= _strings->size()) {
        _at -= 4;
        fail("no string " + std::to_string(index));
    }
    return (*_strings)[index];
}

void ArtworkImageReader::readPackage(ArtworkPackage& package) {
    if (std::memcmp(take(sizeof Format::MAGIC), Format::MAGIC, sizeof Format::MAGIC) != 0) {
        _at = _start;
        fail("not an artwork image");
    }
    if (u16() != Format::VERSION) {
        _at -= 2;
        fail("unknown version");
    }
    readStrings();
    auto& fonts = ArtworkParser::fontsOf(package);
    for (std::uint32_t i = 0, n = count(FONT_BYTES); i < n; ++i) {
        std::string_view name = text(), family = text();
        if (name.empty() || family.empty() || !fonts.emplace(name, family).second) {
            fail("an empty or repeated font");
        }
    }
    auto& symbols = ArtworkParser::symbolsOf(package);
    const std::uint32_t records = count(RECORD_BYTES);
    _records.reserve(records);
    for (std::uint32_t i = 0; i < records; ++i) {
        const std::uint8_t* start = _at;
        auto factory = readRecord();
        if (factory->depth > ArtworkPackage::MAX_NESTING_DEPTH ||
            factory->objects > ArtworkPackage::MAX_INSTANCE_OBJECTS) {
            _at = start;
            fail("an instance would nest too deeply or hold too many objects");
        }
        if (_kept) {
            // Drops the full definition at once, decoded pixels included, so that checking a large
            // image does not hold all of them together.
            factory = keep(*factory, start);
        }
        if (!factory->symbol.empty() && !symbols.emplace(factory->symbol, factory).second) {
            _at = start;
            fail("symbol \"" + factory->symbol + "\" is defined twice");
        }
        _records.push_back(std::move(factory));
    }
    if (_at != _end) {
        fail("bytes after the last record");
    }
}

std::shared_ptr<ArtworkImageReader::Factory> ArtworkImageReader::keep(const Factory& record,
                                                                      const std::uint8_t* start) {
    // Offsets are added for inline records too, so that offsets[n] belongs to record n. The copied
    // objects and depth let addChild() count a later clip's totals without the definition.
    _kept->offsets.push_back(std::size_t(start - _start));
    std::shared_ptr<Factory> kept;
    if (record.symbol.empty()) {
        kept = std::make_shared<Checked>();
    } else {
        auto symbol = std::make_shared<KeptSymbol>();
        symbol->kept = _kept;
        symbol->record = static_cast<std::uint32_t>(_records.size());
        kept = std::move(symbol);
    }
    kept->kind = record.kind;
    kept->symbol = record.symbol;
    kept->objects = record.objects;
    kept->depth = record.depth;
    return kept;
}

std::size_t ArtworkImageReader::recordsBefore() const {
    return _decoding >= 0 ? std::size_t(_decoding) : _records.size();
}

std::shared_ptr<const ArtworkPackage::Factory> ArtworkImageReader::placed(std::uint32_t record) {
    return _decoding >= 0 ? _kept->decode(record) : _records[record];
}

void ArtworkImageReader::readStrings() {
    const std::uint32_t n = count(STRING_BYTES);
    _ownStrings.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t length = u32();
        _ownStrings.emplace_back(reinterpret_cast<const char*>(take(length)), length);
    }
}

std::shared_ptr<ArtworkImageReader::Factory> ArtworkImageReader::readRecord() {
    auto kind = static_cast<ArtworkPackage::Kind>(u8Below(4, "kind"));
    std::string_view symbol = text();
    std::shared_ptr<Factory> factory;
    switch (kind) {
        case ArtworkPackage::Kind::SHAPE: {
            auto shape = std::make_shared<ArtworkShapeFactory>();
            shape->graphics = readGraphics();
            factory = std::move(shape);
            break;
        }
        case ArtworkPackage::Kind::TEXT:
            factory = readText();
            break;
        case ArtworkPackage::Kind::BITMAP:
            factory = readBitmap();
            break;
        case ArtworkPackage::Kind::CLIP:
            factory = readClip();
            break;
    }
    factory->kind = kind;
    factory->symbol = symbol;
    return factory;
}

std::vector<ArtworkGraphicsOp> ArtworkImageReader::readGraphics() {
    std::vector<ArtworkGraphicsOp> ops(count(OP_BYTES));
    for (auto& op : ops) {
        op.op = static_cast<ArtworkGraphicsOp::Op>(
            u8Below(static_cast<unsigned>(ArtworkGraphicsOp::Op::ELLIPSE) + 1, "drawing command"));
        op.color = u32();
        op.color2 = u32();
        // A command occupies 9 bytes plus 8 for each operand: value 3 has no operands and takes 9,
        // value 8 has six and takes 57. ArtworkImageWriter::graphics() uses the same table, so the
        // two stay in step.
        for (int i = 0; i < Format::OPERANDS[static_cast<int>(op.op)]; ++i) {
            op.v[i] = f64();
        }
    }
    return ops;
}

std::shared_ptr<ArtworkImageReader::Factory> ArtworkImageReader::readText() {
    auto t = std::make_shared<ArtworkTextFactory>();
    t->width = f64();
    t->height = f64();
    t->text = text();
    const std::uint16_t flags = u16();
    if (flags > 0xFF) {
        _at -= 2;
        fail("unknown text settings");
    }
    t->html = flags & Format::HTML;
    t->input = flags & Format::INPUT;
    t->multiline = flags & Format::MULTILINE;
    t->wordWrap = flags & Format::WORD_WRAP;
    t->password = flags & Format::PASSWORD;
    t->selectable = flags & Format::SELECTABLE;
    t->background = flags & Format::BACKGROUND;
    t->border = flags & Format::BORDER;
    t->autoSize = static_cast<TextAutoSize>(u8Below(4, "auto-size"));
    t->restrict = text();
    t->maxChars = static_cast<std::int32_t>(u32());
    t->tabIndex = static_cast<std::int32_t>(u32());
    // The casts bring back negative numbers: 0xFFFFFFFF becomes -1, which is allowed as a tab
    // index but not as a character limit.
    if (t->maxChars < 0 || t->tabIndex < -1) {
        fail("a negative character limit or tab index");
    }
    t->backgroundColor = u32();
    t->borderColor = u32();
    readFormat(t->format);
    return t;
}

void ArtworkImageReader::readFormat(TextFormat& f) {
    const std::uint16_t set = u16();
    if (set >= 2 * Format::LETTER_SPACING) {
        _at -= 2;
        fail("unknown text format values");
    }
    auto read = [&](std::uint16_t value, auto& slot, auto get) {
        if (set & value) {
            slot = get();
        } else {
            // The format starts from TextFormat::defaults(), so a value absent from the image has
            // to be cleared, or it would come back as a default instead of unset.
            slot.reset();
        }
    };
    // Each call may consume bytes, so the order must match ArtworkImageWriter::format(). A set of
    // 6, for example, reads a size of 8 bytes and then a color of 4.
    read(Format::FONT, f.font, [&] { return std::string(text()); });
    read(Format::SIZE, f.size, [&] { return f64(); });
    read(Format::COLOR, f.color, [&] { return u32(); });
    read(Format::BOLD, f.bold, [&] { return flag(); });
    read(Format::ITALIC, f.italic, [&] { return flag(); });
    read(Format::UNDERLINE, f.underline, [&] { return flag(); });
    read(Format::ALIGN, f.align, [&] { return static_cast<TextAlign>(u8Below(4, "alignment")); });
    read(Format::LEADING, f.leading, [&] { return f64(); });
    read(Format::LETTER_SPACING, f.letterSpacing, [&] { return f64(); });
}

std::shared_ptr<ArtworkImageReader::Factory> ArtworkImageReader::readBitmap() {
    auto b = std::make_shared<ArtworkBitmapFactory>();
    b->smoothing = flag();
    std::uint32_t length = u32();
    const std::uint8_t* bytes = take(length);
    // Decoded even when only checking, so that a broken image file is refused at load and not at
    // first use. The encoded bytes are copied below, so the package can be written again without
    // re-encoding.
    b->image = BitmapData::decode(bytes, length);
    if (!b->image) {
        fail("undecodable image");
    }
    b->encoded.assign(bytes, bytes + length);
    return b;
}

std::shared_ptr<ArtworkImageReader::Factory> ArtworkImageReader::readClip() {
    auto clip = std::make_shared<ArtworkClipFactory>();
    clip->graphics = readGraphics();
    clip->play = flag();
    clip->mouseChildren = flag();
    auto timeline = std::make_shared<Timeline>();
    timeline->frames.resize(count(FRAME_BYTES));
    if (timeline->frames.empty()) {
        fail("a clip without frames");
    }
    clip->children.reserve(timeline->frames.size());
    std::vector<std::string_view> keys;
    for (auto& frame : timeline->frames) {
        frame.labels.resize(count(STRING_BYTES));
        for (auto& label : frame.labels) {
            label = text();
        }
        // addChild() appends to the last entry of children, so each frame's list has to exist
        // before its placements are read.
        clip->children.emplace_back();
        const std::uint32_t placements = count(PLACEMENT_BYTES);
        frame.placements.reserve(placements);
        clip->children.back().reserve(placements);
        keys.clear();
        for (std::uint32_t i = 0; i < placements; ++i) {
            Timeline::Placement p;
            std::string_view key = text();
            keys.push_back(key);
            p.key = key;
            p.name = text();
            std::uint32_t record = u32();
            // A clip's own number is refused as well, so records cannot form a cycle.
            if (record >= recordsBefore()) {
                _at -= 4;
                fail("a clip places record " + std::to_string(record) + ", which is not before it");
            }
            // Bits 0 to 5 say which values follow. With 67 (64 + 2 + 1), x and y are read, the
            // scales and alpha become 1, rotation 0, and the child is hidden.
            const std::uint8_t set = u8();
            double* values[] = {&p.x, &p.y, &p.scaleX, &p.scaleY, &p.rotation, &p.alpha};
            for (int v = 0; v < 6; ++v) {
                *values[v] = (set & (1u << v)) ? f64() : Format::PLACEMENT_DEFAULTS[v];
            }
            p.visible = !(set & Format::HIDDEN);
            clip->addChild(frame, std::move(p), placed(record), !(set & Format::MOUSE_DISABLED));
        }
        // Sorting brings equal keys together, and only this list of views is sorted, so the
        // placements keep their order. The list is cleared for each frame: a key may recur in
        // another frame.
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) {
            fail("a frame repeats a child key");
        }
    }
    clip->timeline = std::move(timeline);
    return clip;
}

}  // namespace platform
