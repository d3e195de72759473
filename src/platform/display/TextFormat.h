#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class TextAlign { LEFT, CENTER, RIGHT, JUSTIFY };

// The look of text. Unset fields (std::nullopt) take the field's default format when applied
// to a range; a field's default format has every value set.
//
// Font names are kept as given and resolved when text is laid out (resolveFont): only the DejaVu
// families of the system are used, so that text looks and measures the same on every machine.
struct TextFormat {
    std::optional<std::string> font;     // a family name ("DejaVu Sans", "Arial", "_sans", ...)
    std::optional<double> size;          // in design units (pixels at scale 1)
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;       // of the paragraph, taken from its first character
    std::optional<double> leading;        // extra space below each line of the paragraph
    std::optional<double> letterSpacing;  // extra space after each character

    static constexpr double MIN_SIZE = 1;
    static constexpr double MAX_SIZE = 1000;

    static TextFormat defaults();
    // Values of `over` replace these where set.
    TextFormat merged(const TextFormat& over) const;
    // Only the values that this and `other` share stay set.
    TextFormat common(const TextFormat& other) const;
    // The same values with numbers brought into the ranges complete() uses; a non-finite number
    // is unset.
    TextFormat sanitized() const;
    // Fills every unset value from TextFormat::defaults() and brings numbers into range (a size
    // within [MIN_SIZE, MAX_SIZE], finite leading and spacing, a 24-bit colour).
    TextFormat complete() const;
    // The installed family used for a requested font name: "DejaVu Sans Mono" for monospace
    // names, "DejaVu Serif" for serif names, "DejaVu Sans" for sans-serif and unknown names. A
    // comma-separated list is resolved by its first name.
    static std::string resolveFont(const std::string& name);

    bool operator==(const TextFormat&) const = default;
};

}  // namespace platform
