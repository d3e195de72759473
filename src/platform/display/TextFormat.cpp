/*
 * Combines text formats whose fields may be unset, brings their numbers into range and maps
 * requested font names to three DejaVu families. merged() and common() hand a small rule to
 * eachField, so a field left out of that list would simply keep the value of the format they are
 * called on. complete() lays a format over defaults() before limiting it, while sanitized() limits
 * what is set and leaves the rest unset.
 */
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
    // Optionals compare equal when both are unset, and a set one differs from an unset one, so a
    // value survives only if both sides hold it.
    if (value != other)
        value.reset();
}

// Calls `apply` with each field of `into` and the same field of `from`; the one list of the
// fields for every operation that combines two formats field by field.
template <typename Apply>
void eachField(TextFormat& into, const TextFormat& from, Apply apply) {
    apply(into.font, from.font);
    apply(into.size, from.size);
    apply(into.color, from.color);
    apply(into.bold, from.bold);
    apply(into.italic, from.italic);
    apply(into.underline, from.underline);
    apply(into.align, from.align);
    apply(into.leading, from.leading);
    apply(into.letterSpacing, from.letterSpacing);
}

// `value` kept within [low, high]; `fallback` (then kept within too) when it is not finite.
double finiteWithin(double value, double fallback, double low, double high) {
    // The finite test has to come first: clamp would pass NaN through and turn an infinity into a
    // bound.
    return std::clamp(std::isfinite(value) ? value : fallback, low, high);
}

std::string lowerTrimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\"'");
    size_t end = text.find_last_not_of(" \t\"'");
    // Text that is empty or holds just blanks and quotes must leave here, because substr throws
    // when its start is npos.
    if (begin == std::string::npos)
        return {};
    std::string out = text.substr(begin, end - begin + 1);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

TextFormat TextFormat::defaults() {
    // Values are matched to fields by declaration order. All of them must be set, since complete()
    // dereferences the merged result without checking.
    return {"DejaVu Sans", 12.0, 0x000000u, false, false, false, TextAlign::LEFT, 0.0, 0.0};
}

TextFormat TextFormat::merged(const TextFormat& over) const {
    TextFormat r = *this;
    eachField(r, over, [](auto& value, const auto& from) { take(value, from); });
    return r;
}

TextFormat TextFormat::common(const TextFormat& other) const {
    TextFormat r = *this;
    eachField(r, other, [](auto& value, const auto& from) { keepIfSame(value, from); });
    return r;
}

TextFormat TextFormat::sanitized() const {
    TextFormat r = *this;
    auto limit = [](std::optional<double>& value, double low, double high) {
        // Unset before clamping, so an infinite size is dropped while a size of 5000 becomes 1000.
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
    // A NaN size becomes 12 here, and a size of 0.2 becomes 1.
    r.size = finiteWithin(*r.size, *defaults().size, MIN_SIZE, MAX_SIZE);
    r.leading = finiteWithin(*r.leading, 0.0, -MAX_SIZE, MAX_SIZE);
    r.letterSpacing = finiteWithin(*r.letterSpacing, 0.0, -MAX_SIZE, MAX_SIZE);
    r.color = *r.color & 0xFFFFFFu;
    return r;
}

std::string TextFormat::resolveFont(const std::string& name) {
    // Without a comma find gives npos and substr takes the whole name. `"Courier New", serif` is
    // reduced to `courier new`, which yields DejaVu Sans Mono.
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
    // An empty name ends here too, as does a list whose first entry is blank.
    return "DejaVu Sans";
}

}  // namespace platform
