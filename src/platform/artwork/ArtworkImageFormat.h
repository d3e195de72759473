#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// The binary image of a built package, which the program reads at start instead of parsing JSON
// (ArtworkImageWriter, ArtworkImageReader). All numbers are little-endian; doubles are IEEE 754.
//
//   "TVKART" version:u16
//   strings:  count:u32, then each length:u32 and its bytes (every string below is an index)
//   fonts:    count:u32, then each name, family
//   records:  count:u32, then each factory, after every factory it places:
//             kind:u8 symbol ("" for an inline definition), then by kind
//     shape   graphics
//     text    width:f64 height:f64 text flags:u16 autoSize:u8 restrict maxChars:i32 tabIndex:i32
//             backgroundColor:u32 borderColor:u32 format
//     bitmap  smoothing:u8 length:u32 and the bytes of the image file
//     clip    graphics play:u8 mouseChildren:u8 frames:u32, then each frame:
//             labels:u32 and each label, placements:u32 and each
//             key name record:u32 (an earlier one) values:u8 (PlacementValue), then the f64 of
//             each of x y scaleX scaleY rotation alpha that is not its default, in that order
//   graphics: count:u32, then each op:u8 color:u32 color2:u32 and the f64 operands the command
//             uses (OPERANDS; the others are 0)
//   format:   a u16 of the values set, then those values in the order of TextFormat
struct ArtworkImageFormat {
    static constexpr char MAGIC[6] = {'T', 'V', 'K', 'A', 'R', 'T'};
    static constexpr std::uint16_t VERSION = 1;

    // Operands of each drawing command, in the order of ArtworkGraphicsOp::Op.
    static constexpr int OPERANDS[] = {2, 1, 3, 0, 2, 2, 4, 4, 6, 3, 4};
    // The placement values x, y, scaleX, scaleY, rotation and alpha, with their defaults, are bits
    // 0 to 5 of a placement's values byte: set when written.
    static constexpr double PLACEMENT_DEFAULTS[] = {0, 0, 1, 1, 0, 1};
    enum PlacementValue : std::uint8_t {
        HIDDEN = 64,          // visible is false
        MOUSE_DISABLED = 128  // mouseEnabled is false
    };

    enum TextFlag : std::uint16_t {
        HTML = 1,
        INPUT = 2,
        MULTILINE = 4,
        WORD_WRAP = 8,
        PASSWORD = 16,
        SELECTABLE = 32,
        BACKGROUND = 64,
        BORDER = 128,
    };
    enum FormatValue : std::uint16_t {
        FONT = 1,
        SIZE = 2,
        COLOR = 4,
        BOLD = 8,
        ITALIC = 16,
        UNDERLINE = 32,
        ALIGN = 64,
        LEADING = 128,
        LETTER_SPACING = 256,
    };

    // Byte order of the image, whatever the machine's.
    template <class T>
    static T fromLittleEndian(const std::uint8_t* bytes) {
        T value;
        std::memcpy(&value, bytes, sizeof value);
        if constexpr (std::endian::native == std::endian::big) {
            value = swapped(value);
        }
        return value;
    }
    template <class T>
    static void toLittleEndian(T value, std::uint8_t* bytes) {
        if constexpr (std::endian::native == std::endian::big) {
            value = swapped(value);
        }
        std::memcpy(bytes, &value, sizeof value);
    }

private:
    template <class T>
    static T swapped(T value) {
        std::uint8_t bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (std::size_t i = 0; i < sizeof value / 2; ++i) {
            std::uint8_t c = bytes[i];
            bytes[i] = bytes[sizeof value - 1 - i];
            bytes[sizeof value - 1 - i] = c;
        }
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
};

}  // namespace platform
