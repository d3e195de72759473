#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/artwork/ArtworkError.h"
#include "platform/artwork/ArtworkPackage.h"

namespace platform {

struct ArtworkGraphicsOp;
struct TextFormat;

// Turns a binary image written by ArtworkImageWriter back into its package, with no text to
// parse: the program's own artwork is read this way at start. The image is built into the
// program, but it is still read with every length, count, index and enumeration checked against
// the bytes there are, so that a damaged image is refused with an ArtworkError ("byte N") and
// never read out of bounds; numbers must be finite, a clip may only place records before it, and
// instances stay within ArtworkPackage's limits.
class ArtworkImageReader {
public:
    static std::shared_ptr<const ArtworkPackage> read(const std::uint8_t* data, std::size_t size,
                                                      ArtworkError* error = nullptr);

private:
    using Factory = ArtworkPackage::Factory;

    ArtworkImageReader(const std::uint8_t* data, std::size_t size)
        : _start(data), _at(data), _end(data + size) {}

    void readPackage(ArtworkPackage& package);
    void readStrings();
    std::shared_ptr<Factory> readRecord();
    std::shared_ptr<Factory> readText();
    std::shared_ptr<Factory> readBitmap();
    std::shared_ptr<Factory> readClip();
    std::vector<ArtworkGraphicsOp> readGraphics();
    void readFormat(TextFormat& format);

    [[noreturn]] void fail(const std::string& message) const;
    const std::uint8_t* take(std::size_t bytes);
    std::uint8_t u8() { return *take(1); }
    std::uint8_t u8Below(unsigned limit, const char* what);
    bool flag();
    std::uint16_t u16();
    std::uint32_t u32();
    double f64();
    // A count of items of at least `itemBytes` each, which the bytes left must be able to hold.
    std::uint32_t count(std::size_t itemBytes);
    std::string_view text();

    const std::uint8_t* _start;
    const std::uint8_t* _at;
    const std::uint8_t* _end;
    std::vector<std::string_view> _strings;
    std::vector<std::shared_ptr<const Factory>> _records;
};

}  // namespace platform
