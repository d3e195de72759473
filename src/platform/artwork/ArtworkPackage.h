#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkError.h"

namespace platform {

class ArtworkLibrary;
class DisplayObject;

// One artwork package: named symbol definitions (clips, shapes, text fields, bitmaps) and the
// fonts they use, read from one JSON document (docs/artwork.md describes the format), or from the binary
// image the build makes of one (ArtworkImageReader).
//
// A package is checked whole when it is parsed: unknown or duplicate names, cycles of nested
// symbols, bad numbers, missing or undecodable images and broken text all refuse the package with
// one ArtworkError, and nothing of it is returned. Once parsed a package is immutable; every
// instantiate() builds a fresh display tree that shares no mutable state with other instances
// (clips of one symbol share their immutable Timeline; bitmaps get their own copy of the pixels).
// Every object made from a named symbol carries that name as its symbolName().
class ArtworkPackage {
public:
    enum class Kind { CLIP, SHAPE, TEXT, BITMAP };

    // Largest accepted document, the most objects one instance may hold (nested symbols multiply)
    // and the deepest nesting, so that no input can make the parser or an instance grow without
    // bound.
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 64u << 20;
    static constexpr std::size_t MAX_INSTANCE_OBJECTS = 200000;
    // Deepest nesting of symbols (instantiating recurses once per level).
    static constexpr int MAX_NESTING_DEPTH = 64;
    // Deepest nesting of objects and arrays in a document.
    static constexpr int MAX_DOCUMENT_DEPTH = 512;

    // Names of other symbols are looked up in this package first, then in `base` (the packages
    // loaded before). Returns nullptr and fills `error` when the package is refused.
    static std::shared_ptr<const ArtworkPackage> parse(const std::uint8_t* data, std::size_t size,
                                                       ArtworkError* error = nullptr,
                                                       const ArtworkLibrary* base = nullptr);
    static std::shared_ptr<const ArtworkPackage> parse(const std::string& text, ArtworkError* error = nullptr,
                                                       const ArtworkLibrary* base = nullptr);

    ~ArtworkPackage();

    bool has(const std::string& name) const;
    // The kind of a symbol; false when the package has no such symbol.
    bool kindOf(const std::string& name, Kind& kind) const;
    std::vector<std::string> symbolNames() const;  // sorted
    // A new instance of the symbol, or nullptr when the package has no such symbol. Clips are
    // platform::Clip (stopped on frame 1), shapes Shape, text fields TextField, bitmaps Bitmap.
    std::shared_ptr<DisplayObject> instantiate(const std::string& name) const;

    // Package font names mapped to installed font families.
    const std::map<std::string, std::string>& fonts() const { return _fonts; }

    struct Factory;  // how one symbol is built; defined in the implementation

private:
    ArtworkPackage() = default;
    friend class ArtworkParser;
    friend class ArtworkImageReader;

    std::map<std::string, std::shared_ptr<const Factory>> _symbols;
    std::map<std::string, std::string> _fonts;
};

}  // namespace platform
