#include "platform/display/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

namespace {

template <typename T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from)
        into = from;
}

template <typename T>
void keepIfSame(std::optional<T>& value, const std::optional<T>& other) {
    if (value != other)
        value.reset();
}

std::string lowerTrimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\"'");
    size_t end = text.find_last_not_of(" \t\"'");
    if (begin == std::string::npos)
        return {};
    std::string out = text.substr(begin, end - begin + 1);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

TextFormat TextFormat::defaults() {
    return {"DejaVu Sans", 12.0, 0x000000u, false, false, false, TextAlign::LEFT, 0.0, 0.0};
}

TextFormat TextFormat::merged(const TextFormat& over) const {
    TextFormat r = *this;
    take(r.font, over.font);
    take(r.size, over.size);
    take(r.color, over.color);
    take(r.bold, over.bold);
    take(r.italic, over.italic);
    take(r.underline, over.underline);
    take(r.align, over.align);
    take(r.leading, over.leading);
    take(r.letterSpacing, over.letterSpacing);
    return r;
}

TextFormat TextFormat::common(const TextFormat& other) const {
    TextFormat r = *this;
    keepIfSame(r.font, other.font);
    keepIfSame(r.size, other.size);
    keepIfSame(r.color, other.color);
    keepIfSame(r.bold, other.bold);
    keepIfSame(r.italic, other.italic);
    keepIfSame(r.underline, other.underline);
    keepIfSame(r.align, other.align);
    keepIfSame(r.leading, other.leading);
    keepIfSame(r.letterSpacing, other.letterSpacing);
    return r;
}

TextFormat TextFormat::sanitized() const {
    TextFormat r = *this;
    auto limit = [](std::optional<double>& value, double low, double high) {
        if (value && !std::isfinite(*value))
            value.reset();
        if (value)
            value = std::clamp(*value, low, high);
    };
    limit(r.size, MIN_SIZE, MAX_SIZE);
    limit(r.leading, -MAX_SIZE, MAX_SIZE);
    limit(r.letterSpacing, -MAX_SIZE, MAX_SIZE);
    if (r.color)
        r.color = *r.color & 0xFFFFFFu;
    return r;
}

TextFormat TextFormat::complete() const {
    TextFormat r = defaults().merged(*this);
    if (!std::isfinite(*r.size))
        r.size = defaults().size;
    r.size = std::clamp(*r.size, MIN_SIZE, MAX_SIZE);
    if (!std::isfinite(*r.leading))
        r.leading = 0.0;
    r.leading = std::clamp(*r.leading, -MAX_SIZE, MAX_SIZE);
    if (!std::isfinite(*r.letterSpacing))
        r.letterSpacing = 0.0;
    r.letterSpacing = std::clamp(*r.letterSpacing, -MAX_SIZE, MAX_SIZE);
    r.color = *r.color & 0xFFFFFFu;
    return r;
}

std::string TextFormat::resolveFont(const std::string& name) {
    std::string first = lowerTrimmed(name.substr(0, name.find(',')));
    if (first == "dejavu sans mono" || first == "dejavu serif" || first == "dejavu sans") {
        static const char* const NAMES[] = {"DejaVu Sans Mono", "DejaVu Serif", "DejaVu Sans"};
        return first == "dejavu sans mono" ? NAMES[0] : first == "dejavu serif" ? NAMES[1] : NAMES[2];
    }
    static const char* const MONO[] = {"_typewriter", "monospace",      "mono",  "courier", "courier new",
                                       "consolas",    "lucida console", "menlo", "monaco"};
    static const char* const SERIF[] = {"_serif",  "serif",    "times",   "times new roman",
                                        "georgia", "garamond", "palatino"};
    for (const char* candidate : MONO) {
        if (first == candidate)
            return "DejaVu Sans Mono";
    }
    for (const char* candidate : SERIF) {
        if (first == candidate)
            return "DejaVu Serif";
    }
    return "DejaVu Sans";
}

}  // namespace platform
