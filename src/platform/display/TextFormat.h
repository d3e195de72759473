#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class TextAlign { LEFT, CENTER, RIGHT, JUSTIFY };

// The look of text. Unset fields (std::nullopt) take the field's default format when applied
// to a range; a field's default format has every value set.
struct TextFormat {
    std::optional<std::string> font;     // a family name resolved through fontconfig ("DejaVu Sans")
    std::optional<double> size;          // in design units (pixels at scale 1)
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;
    std::optional<double> leading;        // extra space between lines
    std::optional<double> letterSpacing;  // extra space between characters

    static TextFormat defaults() {
        return {"DejaVu Sans", 12.0, 0x000000u, false, false, false, TextAlign::LEFT, 0.0, 0.0};
    }
    // Values of `over` replace these where set.
    TextFormat merged(const TextFormat& over) const {
        TextFormat r = *this;
        if (over.font)
            r.font = over.font;
        if (over.size)
            r.size = over.size;
        if (over.color)
            r.color = over.color;
        if (over.bold)
            r.bold = over.bold;
        if (over.italic)
            r.italic = over.italic;
        if (over.underline)
            r.underline = over.underline;
        if (over.align)
            r.align = over.align;
        if (over.leading)
            r.leading = over.leading;
        if (over.letterSpacing)
            r.letterSpacing = over.letterSpacing;
        return r;
    }
};

}  // namespace platform
