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
//
// readInPlace() checks the image as read() does, but keeps of each record only what the checks of
// the records after it need, and decodes a symbol's definition from the image when it is first
// instantiated: a screen's symbols take memory once a screen uses them (the main menu's are about a
// sixth of the program's package). Its bytes must stay unchanged for as long as the package lives,
// as an image built into the program does.
class ArtworkImageReader {
public:
    static std::shared_ptr<const ArtworkPackage> read(const std::uint8_t* data, std::size_t size,
                                                      ArtworkError* error = nullptr);
    static std::shared_ptr<const ArtworkPackage> readInPlace(const std::uint8_t* data, std::size_t size,
                                                             ArtworkError* error = nullptr);

private:
    using Factory = ArtworkPackage::Factory;
    struct Kept;
    struct KeptSymbol;
    struct Checked;

    ArtworkImageReader(const std::uint8_t* data, std::size_t size)
        : _start(data), _at(data), _end(data + size) {}
    static std::shared_ptr<const ArtworkPackage> readPackage(const std::uint8_t* data, std::size_t size,
                                                             ArtworkError* error, bool inPlace);

    void readPackage(ArtworkPackage& package);
    // How many records come before the one being read: a clip may place only those.
    std::size_t recordsBefore() const;
    // The factory of a record a clip places.
    std::shared_ptr<const Factory> placed(std::uint32_t record);
    // What checking in place keeps of a record that starts at `start`, instead of its definition.
    std::shared_ptr<Factory> keep(const Factory& record, const std::uint8_t* start);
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
    std::vector<std::string_view> _ownStrings;
    const std::vector<std::string_view>* _strings = &_ownStrings;
    std::vector<std::shared_ptr<const Factory>> _records;
    // Reading in place: the image the package keeps, and while decoding one of its records, that
    // record's number (-1 while the image is checked).
    std::shared_ptr<Kept> _kept;
    std::int64_t _decoding = -1;
};

}  // namespace platform
