/*
 * Serializes a package into the bytes that ArtworkImageReader decodes. write() first numbers the
 * factories, children before the clips that place them, then writes fonts and records into _body,
 * where each string is replaced by its index in a table that grows along the way. Only then is the
 * table complete, so the header and the strings go to the output first and _body is appended. The
 * order of fields in record(), graphics(), placementValues() and format() has to match the
 * reader's, as the image holds no field names.
 */
#include "platform/artwork/ArtworkImageWriter.h"

#include <bit>

#include "platform/artwork/ArtworkFactory.h"
#include "platform/artwork/ArtworkImageFormat.h"
#include "platform/artwork/ArtworkParser.h"

namespace platform {

template <class T>
void ArtworkImageWriter::put(T value, std::vector<std::uint8_t>& out) {
    // The type of the argument decides how many bytes are written, so callers cast sizes to 32
    // bits first; an uncast std::size_t would take 8 bytes on a 64-bit machine.
    std::uint8_t bytes[sizeof value];
    ArtworkImageFormat::toLittleEndian(value, bytes);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

bool ArtworkImageWriter::write(const ArtworkPackage& package, std::vector<std::uint8_t>& image,
                               ArtworkError* error) {
    ArtworkImageWriter writer(package);
    for (const auto& [name, factory] : ArtworkParser::symbolsOf(package)) {
        // For a symbol read in place, resolved() gives the decoded factory. Decoded clips hold
        // those same objects as children, so a symbol and its placements share one number. A
        // failure returns before image is touched.
        if (!writer.number(&factory->resolved(), error)) {
            return false;
        }
    }
    writer.u32(static_cast<std::uint32_t>(package.fonts().size()));
    for (const auto& [name, family] : package.fonts()) {
        writer.string(name);
        writer.string(family);
    }
    writer.u32(static_cast<std::uint32_t>(writer._order.size()));
    for (const Factory* factory : writer._order) {
        writer.record(*factory);
    }
    image.assign(std::begin(ArtworkImageFormat::MAGIC), std::end(ArtworkImageFormat::MAGIC));
    put(ArtworkImageFormat::VERSION, image);
    put(static_cast<std::uint32_t>(writer._strings.size()), image);
    for (const std::string* text : writer._strings) {
        put(static_cast<std::uint32_t>(text->size()), image);
        image.insert(image.end(), text->begin(), text->end());
    }
    image.insert(image.end(), writer._body.begin(), writer._body.end());
    return true;
}

// Gives a factory its record number after those of everything it places, so that the reader
// finds every child already made.
bool ArtworkImageWriter::number(const Factory* factory, ArtworkError* error) {
    // Identity is by address: a factory placed many times gets one record, and two equal but
    // separate definitions get two.
    if (_numbers.count(factory)) {
        return true;
    }
    if (!factory->symbol.empty()) {
        auto& symbols = ArtworkParser::symbolsOf(_package);
        auto own = symbols.find(factory->symbol);
        // Writing a foreign symbol would add a name this package lacks, or repeat one it has, and
        // the reader refuses a symbol defined twice.
        if (own == symbols.end() || &own->second->resolved() != factory) {
            if (error != nullptr) {
                *error = {factory->symbol, "", "the package places a symbol of another package"};
            }
            return false;
        }
    }
    if (const auto* clip = dynamic_cast<const ArtworkClipFactory*>(factory)) {
        for (const auto& frame : clip->children) {
            for (const auto& child : frame) {
                if (!number(child.factory.get(), error)) {
                    return false;
                }
            }
        }
    }
    // The number is the factory's index in _order, the order in which records are written and
    // read. If nothing is numbered yet, a clip placing two different shapes gives them 0 and 1 and
    // takes 2 itself.
    _numbers[factory] = static_cast<std::uint32_t>(_order.size());
    _order.push_back(factory);
    return true;
}

void ArtworkImageWriter::string(const std::string& text) {
    // emplace() leaves a known text alone and returns its entry, so repeated strings share one
    // index. _strings keeps pointers to the keys, which must therefore stay where they are as the
    // index grows.
    auto [it, added] = _stringIndex.emplace(text, static_cast<std::uint32_t>(_strings.size()));
    if (added) {
        _strings.push_back(&it->first);
    }
    u32(it->second);
}

void ArtworkImageWriter::graphics(const std::vector<ArtworkGraphicsOp>& ops) {
    u32(static_cast<std::uint32_t>(ops.size()));
    for (const auto& op : ops) {
        u8(static_cast<std::uint8_t>(op.op));
        u32(op.color);
        u32(op.color2);
        for (int i = 0; i < ArtworkImageFormat::OPERANDS[static_cast<int>(op.op)]; ++i) {
            f64(op.v[i]);
        }
    }
}

void ArtworkImageWriter::placementValues(const Timeline::Placement& p, bool mouseEnabled) {
    const double values[] = {p.x, p.y, p.scaleX, p.scaleY, p.rotation, p.alpha};
    std::uint8_t set = (p.visible ? 0 : ArtworkImageFormat::HIDDEN) |
                       (mouseEnabled ? 0 : ArtworkImageFormat::MOUSE_DISABLED);
    // Compared bit for bit, so that -0 is kept.
    for (int i = 0; i < 6; ++i) {
        if (std::bit_cast<std::uint64_t>(values[i]) !=
            std::bit_cast<std::uint64_t>(ArtworkImageFormat::PLACEMENT_DEFAULTS[i])) {
            set |= std::uint8_t(1u << i);
        }
    }
    // The reader needs the bits before the values, hence two passes. For x = 10 and alpha = 0.5
    // with the rest at their defaults, this writes 33 (1 + 32) and then two doubles, 17 bytes in
    // all.
    u8(set);
    for (int i = 0; i < 6; ++i) {
        if (set & (1u << i)) {
            f64(values[i]);
        }
    }
}

void ArtworkImageWriter::format(const TextFormat& f) {
    using F = ArtworkImageFormat;
    std::uint16_t set = (f.font ? F::FONT : 0) | (f.size ? F::SIZE : 0) | (f.color ? F::COLOR : 0) |
                        (f.bold ? F::BOLD : 0) | (f.italic ? F::ITALIC : 0) |
                        (f.underline ? F::UNDERLINE : 0) | (f.align ? F::ALIGN : 0) |
                        (f.leading ? F::LEADING : 0) | (f.letterSpacing ? F::LETTER_SPACING : 0);
    u16(set);
    if (f.font) {
        string(*f.font);
    }
    if (f.size) {
        f64(*f.size);
    }
    if (f.color) {
        u32(*f.color);
    }
    for (const auto& flag : {f.bold, f.italic, f.underline}) {
        // A flag that is set to false is still written, as a 0 byte, since the reader keeps false
        // apart from unset.
        if (flag) {
            u8(*flag ? 1 : 0);
        }
    }
    if (f.align) {
        u8(static_cast<std::uint8_t>(*f.align));
    }
    if (f.leading) {
        f64(*f.leading);
    }
    if (f.letterSpacing) {
        f64(*f.letterSpacing);
    }
}

void ArtworkImageWriter::record(const Factory& factory) {
    using F = ArtworkImageFormat;
    u8(static_cast<std::uint8_t>(factory.kind));
    string(factory.symbol);
    // The static casts below rely on kind to name the concrete type, which holds for resolved
    // factories but not for the wrappers of a package read in place.
    switch (factory.kind) {
        case ArtworkPackage::Kind::SHAPE:
            graphics(static_cast<const ArtworkShapeFactory&>(factory).graphics);
            break;
        case ArtworkPackage::Kind::TEXT: {
            const auto& t = static_cast<const ArtworkTextFactory&>(factory);
            f64(t.width);
            f64(t.height);
            string(t.text);
            u16((t.html ? F::HTML : 0) | (t.input ? F::INPUT : 0) | (t.multiline ? F::MULTILINE : 0) |
                (t.wordWrap ? F::WORD_WRAP : 0) | (t.password ? F::PASSWORD : 0) |
                (t.selectable ? F::SELECTABLE : 0) | (t.background ? F::BACKGROUND : 0) |
                (t.border ? F::BORDER : 0));
            u8(static_cast<std::uint8_t>(t.autoSize));
            string(t.restrict);
            u32(static_cast<std::uint32_t>(t.maxChars));
            u32(static_cast<std::uint32_t>(t.tabIndex));
            u32(t.backgroundColor);
            u32(t.borderColor);
            format(t.format);
            break;
        }
        case ArtworkPackage::Kind::BITMAP: {
            const auto& b = static_cast<const ArtworkBitmapFactory&>(factory);
            u8(b.smoothing ? 1 : 0);
            u32(static_cast<std::uint32_t>(b.encoded.size()));
            _body.insert(_body.end(), b.encoded.begin(), b.encoded.end());
            break;
        }
        case ArtworkPackage::Kind::CLIP: {
            const auto& c = static_cast<const ArtworkClipFactory&>(factory);
            graphics(c.graphics);
            u8(c.play ? 1 : 0);
            u8(c.mouseChildren ? 1 : 0);
            u32(static_cast<std::uint32_t>(c.timeline->frames.size()));
            for (std::size_t f = 0; f < c.timeline->frames.size(); ++f) {
                const auto& frame = c.timeline->frames[f];
                u32(static_cast<std::uint32_t>(frame.labels.size()));
                for (const auto& label : frame.labels) {
                    string(label);
                }
                u32(static_cast<std::uint32_t>(frame.placements.size()));
                for (std::size_t i = 0; i < frame.placements.size(); ++i) {
                    const auto& p = frame.placements[i];
                    // children must have the same shape as the timeline's frames and placements,
                    // as both are indexed alike. number() has visited each of these factories, so
                    // the lookup below finds its record.
                    const auto& child = c.children[f][i];
                    string(p.key);
                    string(p.name);
                    u32(_numbers.at(child.factory.get()));
                    placementValues(p, child.mouseEnabled);
                }
            }
            break;
        }
    }
}

}  // namespace platform
