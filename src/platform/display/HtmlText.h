#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/StyledText.h"
#include "platform/display/TextFormat.h"

namespace platform {

// The HTML subset of text fields, read into styled text and written back.
//
// Tags: <b>, <i>, <u>, <br>, <p align="left|center|right|justify">, <font color="#RRGGBB"
// size="N|+N|-N" face="name">. Any other tag is dropped and its content kept; a closing tag
// closes the innermost open tag of its name and every tag opened inside it, and is ignored when
// no such tag is open. Entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones (&#233;
// &#xE9;) are decoded; anything else after "&" is text. A "<" that does not start a tag (not
// followed by a letter, "/", "!" or "?", or never closed by ">") is text. A paragraph starts on a
// new line; line breaks in the source are kept.
//
// Malformed input is read as far as it makes sense and never fails. Nesting deeper than
// MAX_DEPTH open tags is ignored, so that the work and memory stay linear in the input.
class HtmlText {
public:
    static constexpr size_t MAX_DEPTH = 100;

    // Characters take `base` merged with the formats of the tags around them; `base` should be
    // complete.
    static StyledText parse(std::string_view html, const TextFormat& base);
    // One <p> per line, with a <font> (and <b>, <i>, <u>) around each stretch of one format.
    static std::string toHtml(const StyledText& text, const TextFormat& fallback);
    // Text with &, <, > and " written as entities.
    static std::string escape(std::u32string_view text);

private:
    struct Attribute {
        std::string name;  // lower case
        std::u32string value;
    };
    struct Tag {
        std::string name;  // lower case, without the "/"
        bool closing = false;
        bool selfClosing = false;
        std::vector<Attribute> attributes;
    };
    static Tag readTag(std::u32string_view inside);
    // Decodes the entity starting at `pos` (an "&"); returns the characters used, 0 if none.
    static size_t readEntity(std::u32string_view text, size_t pos, char32_t& out);
    static bool readColor(std::u32string_view value, std::uint32_t& color);
    static bool readSize(std::u32string_view value, double current, double& size);
};

}  // namespace platform
