#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkError.h"
#include "platform/artwork/ArtworkPackage.h"
#include "platform/display/Timeline.h"

namespace platform {

struct ArtworkGraphicsOp;
struct TextFormat;

// Writes a parsed package as a binary image (ArtworkImageFormat) that ArtworkImageReader turns
// back into the same package without parsing any text. The build uses it for the app's own
// package. Only a package that stands alone can be written: one that places symbols of another
// package is refused.
class ArtworkImageWriter {
public:
    static bool write(const ArtworkPackage& package, std::vector<std::uint8_t>& image,
                      ArtworkError* error = nullptr);

private:
    using Factory = ArtworkPackage::Factory;

    explicit ArtworkImageWriter(const ArtworkPackage& package) : _package(package) {}

    bool number(const Factory* factory, ArtworkError* error);
    void record(const Factory& factory);
    void graphics(const std::vector<ArtworkGraphicsOp>& ops);
    void format(const TextFormat& format);
    void placementValues(const Timeline::Placement& placement, bool mouseEnabled);
    void string(const std::string& text);
    void u8(std::uint8_t value) { _body.push_back(value); }
    void u16(std::uint16_t value) { put(value, _body); }
    void u32(std::uint32_t value) { put(value, _body); }
    void f64(double value) { put(value, _body); }
    template <class T>
    static void put(T value, std::vector<std::uint8_t>& out);

    const ArtworkPackage& _package;
    std::map<const Factory*, std::uint32_t> _numbers;  // a factory's record, once written
    std::vector<const Factory*> _order;                // records in writing order
    std::map<std::string, std::uint32_t> _stringIndex;
    std::vector<const std::string*> _strings;
    std::vector<std::uint8_t> _body;
};

}  // namespace platform
