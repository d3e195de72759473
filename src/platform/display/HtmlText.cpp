/*
 * Turns a small HTML subset into characters with formats and back. The reader walks the decoded
 * text once: tags are split into a name and attributes, entities are decoded, and the characters
 * go through Builder, which decides where paragraph breaks fall. Open tags sit on a stack whose
 * top holds the merged format for new characters, so closing a tag only has to cut the stack. The
 * writer goes line by line and format by format, and escapes its text so that it is read back as
 * text.
 */
#include "platform/display/HtmlText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/Utf8.h"

namespace platform {

namespace {

bool isAsciiAlpha(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f';
}
char32_t lower(char32_t c) {
    return (c >= U'A' && c <= U'Z') ? c + 32 : c;
}

// The result is only compared with ASCII words or read as a number, so any other character becomes
// "?", which fits neither. One char stands for one code point.
std::string lowerAscii(std::u32string_view text) {
    std::string out;
    for (char32_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(lower(c)) : '?');
    return out;
}

int hexValue(char32_t c) {
    if (isAsciiDigit(c))
        return static_cast<int>(c - U'0');
    c = lower(c);
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a' + 10);
    return -1;
}

const char* alignName(TextAlign align) {
    switch (align) {
        case TextAlign::CENTER:
            return "center";
        case TextAlign::RIGHT:
            return "right";
        case TextAlign::JUSTIFY:
            return "justify";
        case TextAlign::LEFT:
            break;
    }
    return "left";
}

// Text and tags are read over the decoded characters, so a tag or entity never cuts a
// multi-byte character.
struct Builder {
    StyledText out;
    // Set when a paragraph closes. The break is written only once something follows, so the last
    // paragraph leaves no empty line at the end.
    bool pendingBreak = false;

    void add(char32_t c, const TextFormat& format) {
        if (pendingBreak) {
            pendingBreak = false;
            out.append(std::u32string_view(U"\n"), format);
        }
        out.append(std::u32string_view(&c, 1), format);
    }
    // A paragraph begins on a line of its own.
    void startParagraph(const TextFormat& format) {
        // One break serves both reasons, a paragraph just closed and text already on the line.
        // Paragraphs "a" and "b" give "a\nb", and an empty one between them gives "a\n\nb". At the
        // very start nothing is written.
        bool needsBreak = pendingBreak || (!out.empty() && out.chars().back() != U'\n');
        pendingBreak = false;
        if (needsBreak)
            out.append(std::u32string_view(U"\n"), format);
    }
};

}  // namespace

// Accepts three or six hex digits after an optional "#" or "0x", with white space around them.
// color is written only on success, so a bad value leaves the caller's format as it was.
bool HtmlText::readColor(std::u32string_view value, std::uint32_t& color) {
    size_t start = 0;
    while (start < value.size() && isSpace(value[start]))
        ++start;
    value.remove_prefix(start);
    if (!value.empty() && value[0] == U'#')
        value.remove_prefix(1);
    else if (value.size() > 1 && value[0] == U'0' && lower(value[1]) == U'x')
        value.remove_prefix(2);
    while (!value.empty() && isSpace(value.back()))
        value.remove_suffix(1);
    if (value.size() != 6 && value.size() != 3)
        return false;
    std::uint32_t result = 0;
    for (char32_t c : value) {
        int digit = hexValue(c);
        if (digit < 0)
            return false;
        result = result * 16 + static_cast<std::uint32_t>(digit);
        // Each digit of the short form is doubled: "F80" goes through 0xFF and 0xFF88 to 0xFF8800.
        if (value.size() == 3)
            result = result * 16 + static_cast<std::uint32_t>(digit);
    }
    color = result;
    return true;
}

// A leading sign makes the number a change to current: with current 12, "+2" gives 14, while "14"
// is the size itself. Reading stops at the first character that does not fit, so "12px" is 12.
// Without a digit the result is false and size is untouched.
bool HtmlText::readSize(std::u32string_view value, double current, double& size) {
    std::string text = lowerAscii(value);
    size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string::npos)
        return false;
    int sign = 0;
    if (text[pos] == '+' || text[pos] == '-') {
        sign = text[pos] == '+' ? 1 : -1;
        ++pos;
    }
    double number = 0;
    bool any = false, fraction = false;
    double scale = 0.1;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c >= '0' && c <= '9') {
            any = true;
            if (fraction) {
                number += (c - '0') * scale;
                scale /= 10;
            } else if (number < 1e6) {
                // Whole digits stop counting once the number has reached a million, which keeps it
                // finite however long the input is.
                number = number * 10 + (c - '0');
            }
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    double result = sign == 0 ? number : current + sign * number;
    // Only current can bring in an infinity or NaN here, and clamp would let a NaN through.
    if (!std::isfinite(result))
        return false;
    size = std::clamp(result, TextFormat::MIN_SIZE, TextFormat::MAX_SIZE);
    return true;
}

// Takes what stands between the angle brackets. One position moves forward through the name and
// then the attributes; a value may be quoted either way, bare or absent, and an absent one is
// stored as empty.
HtmlText::Tag HtmlText::readTag(std::u32string_view inside) {
    Tag tag;
    size_t pos = 0;
    if (pos < inside.size() && inside[pos] == U'/') {
        tag.closing = true;
        ++pos;
    }
    size_t nameStart = pos;
    while (pos < inside.size() && !isSpace(inside[pos]) && inside[pos] != U'/')
        ++pos;
    tag.name = lowerAscii(inside.substr(nameStart, pos - nameStart));
    if (!inside.empty() && inside.back() == U'/')
        tag.selfClosing = true;
    while (pos < inside.size()) {
        while (pos < inside.size() && (isSpace(inside[pos]) || inside[pos] == U'/'))
            ++pos;
        size_t attrStart = pos;
        while (pos < inside.size() && !isSpace(inside[pos]) && inside[pos] != U'=' && inside[pos] != U'/')
            ++pos;
        if (pos == attrStart) {
            // A stray "=" or the end: skip a character so the loop always moves on.
            if (pos < inside.size())
                ++pos;
            continue;
        }
        Attribute attribute;
        attribute.name = lowerAscii(inside.substr(attrStart, pos - attrStart));
        while (pos < inside.size() && isSpace(inside[pos]))
            ++pos;
        if (pos < inside.size() && inside[pos] == U'=') {
            ++pos;
            while (pos < inside.size() && isSpace(inside[pos]))
                ++pos;
            if (pos < inside.size() && (inside[pos] == U'"' || inside[pos] == U'\'')) {
                char32_t quote = inside[pos++];
                size_t valueStart = pos;
                while (pos < inside.size() && inside[pos] != quote)
                    ++pos;
                attribute.value = inside.substr(valueStart, pos - valueStart);
                if (pos < inside.size())
                    ++pos;
            } else {
                size_t valueStart = pos;
                // A bare value ends at white space only, so it may contain slashes. A trailing one
                // is taken for the tag's own ending and dropped: "size=12/" gives "12".
                while (pos < inside.size() && !isSpace(inside[pos]))
                    ++pos;
                attribute.value = inside.substr(valueStart, pos - valueStart);
                if (!attribute.value.empty() && attribute.value.back() == U'/')
                    attribute.value.pop_back();
            }
        }
        tag.attributes.push_back(std::move(attribute));
    }
    return tag;
}

// out is written only when the whole entity is understood. For "amp" between "&" and ";", end is
// pos + 4 and the result is 5, both marks included.
size_t HtmlText::readEntity(std::u32string_view text, size_t pos, char32_t& out) {
    constexpr size_t MAX_LENGTH = 12;
    size_t end = pos + 1;
    // The search for ";" gives up after a body of 12 characters, so a text full of "&" is not
    // scanned to its end for each one.
    while (end < text.size() && end - pos <= MAX_LENGTH && text[end] != U';')
        ++end;
    if (end >= text.size() || text[end] != U';')
        return 0;
    std::u32string_view body = text.substr(pos + 1, end - pos - 1);
    if (!body.empty() && body[0] == U'#') {
        bool hex = body.size() > 1 && lower(body[1]) == U'x';
        std::u32string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty())
            return 0;
        std::uint32_t value = 0;
        for (char32_t c : digits) {
            int digit = hex ? hexValue(c) : (isAsciiDigit(c) ? static_cast<int>(c - U'0') : -1);
            if (digit < 0)
                return 0;
            // The digits of "#xE9" give 14 and then 14 * 16 + 9 = 233, the same as "#233".
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (value > 0x10FFFF)
                value = 0x110000;  // stays out of range without overflowing
        }
        // Zero and values Utf8 refuses still use up the entity and become the replacement
        // character, so their digits do not show as text.
        out = (value == 0 || !Utf8::isValid(value)) ? Utf8::REPLACEMENT : static_cast<char32_t>(value);
        return end - pos + 1;
    }
    static const struct {
        const char32_t* name;
        char32_t value;
    } NAMED[] = {{U"amp", U'&'},  {U"lt", U'<'},    {U"gt", U'>'},
                 {U"quot", U'"'}, {U"apos", U'\''}, {U"nbsp", 0xA0}};
    for (const auto& entry : NAMED) {
        if (body == entry.name) {
            out = entry.value;
            return end - pos + 1;
        }
    }
    return 0;
}

StyledText HtmlText::parse(std::string_view html, const TextFormat& base) {
    const std::u32string source = Utf8::decode(html);
    const std::u32string_view text(source);
    // Each entry holds the full merged format at its depth, not just what its tag changed, so
    // removing entries restores the outer format by itself.
    struct Open {
        std::string name;
        TextFormat format;
    };
    std::vector<Open> stack;
    // The reference points into the stack or at base, so it must not be kept across a change of
    // the stack.
    auto current = [&]() -> const TextFormat& { return stack.empty() ? base : stack.back().format; };
    Builder builder;
    // Once a "<" finds no ">" after it, no later one will either.
    bool noMoreTagEnd = false;

    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = text[pos];
        if (c == U'<' && !noMoreTagEnd && pos + 1 < text.size() &&
            (isAsciiAlpha(text[pos + 1]) || text[pos + 1] == U'/' || text[pos + 1] == U'!' ||
             text[pos + 1] == U'?')) {
            size_t end = text.find(U'>', pos + 1);
            if (end == std::u32string_view::npos) {
                noMoreTagEnd = true;
                builder.add(c, current());
                ++pos;
                continue;
            }
            Tag tag = readTag(text.substr(pos + 1, end - pos - 1));
            pos = end + 1;
            if (tag.name == "br") {
                builder.add(U'\n', current());
                continue;
            }
            bool known = tag.name == "b" || tag.name == "i" || tag.name == "u" || tag.name == "font" ||
                         tag.name == "p";
            if (!known)
                continue;
            if (tag.closing) {
                // Searches from the innermost tag outwards. With b and then i open, closing b
                // finds entry 0 and cuts the stack to nothing, so i ends as well.
                for (size_t i = stack.size(); i-- > 0;) {
                    if (stack[i].name == tag.name) {
                        stack.resize(i);
                        if (tag.name == "p")
                            builder.pendingBreak = true;
                        break;
                    }
                }
                continue;
            }
            // A copy, since the tag changes it and push_back below may move the entry current()
            // refers to.
            TextFormat format = current();
            if (tag.name == "b") {
                format.bold = true;
            } else if (tag.name == "i") {
                format.italic = true;
            } else if (tag.name == "u") {
                format.underline = true;
            } else if (tag.name == "p") {
                builder.startParagraph(current());
                for (const Attribute& attribute : tag.attributes) {
                    if (attribute.name != "align")
                        continue;
                    std::string value = lowerAscii(attribute.value);
                    if (value == "left")
                        format.align = TextAlign::LEFT;
                    else if (value == "center")
                        format.align = TextAlign::CENTER;
                    else if (value == "right")
                        format.align = TextAlign::RIGHT;
                    else if (value == "justify")
                        format.align = TextAlign::JUSTIFY;
                }
            } else {
                // A value that cannot be read is passed over and the inherited one stays. A
                // relative size builds on format.size, or on 12 when none is set.
                for (const Attribute& attribute : tag.attributes) {
                    std::uint32_t color;
                    double size;
                    if (attribute.name == "color" && readColor(attribute.value, color))
                        format.color = color;
                    else if (attribute.name == "size" &&
                             readSize(attribute.value, format.size.value_or(12), size))
                        format.size = size;
                    else if (attribute.name == "face" && !attribute.value.empty())
                        format.font = Utf8::encode(attribute.value);
                }
            }
            // A self-closed tag holds no text, so its format is not pushed; a self-closed p still
            // owes the break that closing it would have left.
            if (tag.selfClosing) {
                if (tag.name == "p")
                    builder.pendingBreak = true;
                continue;
            }
            if (stack.size() < MAX_DEPTH)
                stack.push_back({tag.name, std::move(format)});
            continue;
        }
        if (c == U'&') {
            char32_t decoded;
            size_t used = readEntity(text, pos, decoded);
            if (used > 0) {
                builder.add(decoded, current());
                pos += used;
                continue;
            }
        }
        if (c == U'\r') {
            // A Windows or old Mac line end is one line break.
            builder.add(U'\n', current());
            pos += (pos + 1 < text.size() && text[pos + 1] == U'\n') ? 2 : 1;
            continue;
        }
        builder.add(c, current());
        ++pos;
    }
    // A paragraph break still owed at this point is dropped.
    return std::move(builder.out);
}

std::string HtmlText::escape(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        switch (c) {
            case U'&':
                out += "&amp;";
                break;
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            case U'"':
                out += "&quot;";
                break;
            default:
                Utf8::append(out, c);
        }
    }
    return out;
}

// Line breaks separate paragraphs, so a text with n breaks gives n + 1 of them, and an empty text
// gives one empty paragraph.
std::string HtmlText::toHtml(const StyledText& text, const TextFormat& fallback) {
    std::string out;
    const std::u32string& chars = text.chars();
    int lineStart = 0;
    while (true) {
        int lineEnd = lineStart;
        while (lineEnd < text.length() && chars[lineEnd] != U'\n')
            ++lineEnd;
        // The first character's alignment stands for the whole line. For an empty line that
        // character is its own break, or the last one of the text when the line follows a final
        // break.
        TextFormat first = text.formatAt(lineStart, fallback).complete();
        out += "<p align=\"";
        out += alignName(*first.align);
        out += "\">";
        int pos = lineStart;
        while (pos < lineEnd) {
            const TextFormat& format = text.formatAt(pos, fallback);
            int runEnd = pos + 1;
            // Formats are compared by value, so equal formats that StyledText stores twice still
            // share one font tag.
            while (runEnd < lineEnd && text.formatAt(runEnd, fallback) == format)
                ++runEnd;
            TextFormat f = format.complete();
            char color[16];
            std::snprintf(color, sizeof color, "#%06X", static_cast<unsigned>(*f.color));
            char size[32];
            std::snprintf(size, sizeof size, "%g", *f.size);
            out += "<font face=\"" + escape(Utf8::decode(*f.font)) + "\" size=\"" + size + "\" color=\"" +
                   color + "\">";
            if (*f.bold)
                out += "<b>";
            if (*f.italic)
                out += "<i>";
            if (*f.underline)
                out += "<u>";
            out += escape(std::u32string_view(chars).substr(pos, runEnd - pos));
            if (*f.underline)
                out += "</u>";
            if (*f.italic)
                out += "</i>";
            if (*f.bold)
                out += "</b>";
            out += "</font>";
            pos = runEnd;
        }
        out += "</p>";
        if (lineEnd >= text.length())
            break;
        // lineStart may now equal the length: that is the empty line after a final break, and it
        // still gets its paragraph.
        lineStart = lineEnd + 1;
    }
    return out;
}

}  // namespace platform
