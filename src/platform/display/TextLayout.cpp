/*
 * Turns styled text into a pango layout, then answers questions of geometry, caret position and
 * drawing from it. build() writes the characters as UTF-8 and records where each one starts; the
 * other methods go through that table, because callers count characters while pango counts bytes.
 * Lengths are converted by PANGO_SCALE on the way in and out. Queries index the lines and the
 * table unchecked, so build() has to run first, and the line pointers it stores hold only until
 * the layout is next changed.
 */
#include "platform/display/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/display/TextScales.h"
#include "platform/display/Utf8.h"

namespace platform {

namespace {

constexpr char32_t PASSWORD_BULLET = 0x2022;

// One context for every layout: text is laid out without hinting, so that its metrics do not
// depend on the scale it is drawn at and a layout survives any change of scale.
PangoContext* sharedContext() {
    // Made on first use and kept for the life of the process; each layout built here starts from
    // it.
    static PangoContext* context = [] {
        PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(created, options);
        cairo_font_options_destroy(options);
        // Without this pango may round glyph positions to whole units, which would undo the
        // unhinted metrics set above.
        pango_context_set_round_glyph_positions(created, FALSE);
        return created;
    }();
    return context;
}

// Needs a completed format, since the optionals are read unchecked. The caller frees the result.
// The size is absolute, not in points, so 12 becomes 12 * 1024 = 12288 pango units whatever the
// resolution.
PangoFontDescription* fontDescription(const TextFormat& format) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, TextFormat::resolveFont(*format.font).c_str());
    pango_font_description_set_weight(description, *format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, *format.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, *format.size * PANGO_SCALE);
    return description;
}

// `begin` and `end` are byte offsets, `end` excluded. The list takes ownership of the attribute,
// so callers don't free it.
void addAttribute(PangoAttrList* list, PangoAttribute* attribute, int begin, int end) {
    attribute->start_index = static_cast<guint>(begin);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

}  // namespace

TextLayout::~TextLayout() {
    if (pango)
        g_object_unref(pango);
}

// A binary search, which relies on the offsets ascending. For "aéb" they are 0, 1, 3, 4: byte 3
// gives character 2, byte 2 inside the é also gives 2, and the end byte 4 gives 3, the length.
int TextLayout::charOfByte(int byte) const {
    auto it = std::lower_bound(byteOfChar.begin(), byteOfChar.end(), byte);
    return static_cast<int>(it - byteOfChar.begin());
}

double TextLayout::xOfIndex(int line, int index) const {
    int x = 0;
    pango_layout_line_index_to_x(lines[line].line, byteOfChar[index], FALSE, &x);
    return static_cast<double>(x) / PANGO_SCALE;
}

// `trailing` is above zero when x falls in the far half of a character, which puts the caret after
// it: the right half of b in "ab" gives 1 + 1 = 2. The clamp keeps the caret on this line when x
// lies outside it.
int TextLayout::indexAtX(int line, double x) const {
    int byteIndex = 0, trailing = 0;
    pango_layout_line_x_to_index(lines[line].line, static_cast<int>(x * PANGO_SCALE), &byteIndex, &trailing);
    return std::clamp(charOfByte(byteIndex) + trailing, lines[line].begin, lines[line].end);
}

Rect TextLayout::lineExtents(int line) const {
    PangoRectangle ink, logical;
    pango_layout_line_get_extents(lines[line].line, &ink, &logical);
    // Pango measures a line from its baseline, with y negative above it; adding the ascent moves
    // the origin to the line's top.
    auto toRect = [&](const PangoRectangle& r) {
        return Rect{double(r.x) / PANGO_SCALE, lines[line].ascent + double(r.y) / PANGO_SCALE,
                    double(r.width) / PANGO_SCALE, double(r.height) / PANGO_SCALE};
    };
    return toRect(ink).united(toRect(logical));
}

std::vector<TextGlyph> TextLayout::glyphs(int line) const {
    std::vector<TextGlyph> out;
    const double baseline = lines[line].ascent;
    // The pen stays in whole pango units and is divided only for each result, so rounding does not
    // build up along the line.
    int x = 0;
    for (GSList* run = lines[line].line->runs; run; run = run->next) {
        const auto* item = static_cast<const PangoGlyphItem*>(run->data);
        PangoFont* font = item->item->analysis.font;
        const PangoGlyphString* string = item->glyphs;
        for (int i = 0; i < string->num_glyphs; ++i) {
            const PangoGlyphInfo& info = string->glyphs[i];
            PangoRectangle ink;
            pango_font_get_glyph_extents(font, info.glyph, &ink, nullptr);
            TextGlyph glyph;
            // Borrowed from the run without taking a reference; it serves to compare glyphs.
            glyph.font = font;
            glyph.id = info.glyph;
            glyph.x = double(x + info.geometry.x_offset) / PANGO_SCALE;
            glyph.y = baseline + double(info.geometry.y_offset) / PANGO_SCALE;
            glyph.ink = {glyph.x + double(ink.x) / PANGO_SCALE, glyph.y + double(ink.y) / PANGO_SCALE,
                         double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE};
            out.push_back(glyph);
            // Only the advance moves the pen; a glyph's own offsets shift that glyph alone.
            x += info.geometry.width;
        }
    }
    return out;
}

void TextLayout::drawLine(cairo_t* cr, int line, double x, double y) const {
    // Called while `cr` holds the transform the line is drawn through, as that is what gets noted.
    // A new scale beyond the limit releases unused fonts here, before the drawing.
    TextScales::noteDrawn(cr);
    cairo_move_to(cr, x, y + lines[line].ascent);
    pango_cairo_show_layout_line(cr, lines[line].line);
}

void TextLayout::fillRange(cairo_t* cr, int line, int from, int to, double x, double y) const {
    // Characters that are adjacent in the text can lie apart on screen when directions mix, so
    // pango returns several left and right pairs, in an array freed here. The rectangles form one
    // path filled once.
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(lines[line].line, byteOfChar[from], byteOfChar[to], &ranges, &count);
    for (int r = 0; r < count; ++r) {
        double left = x + static_cast<double>(ranges[2 * r]) / PANGO_SCALE;
        double right = x + static_cast<double>(ranges[2 * r + 1]) / PANGO_SCALE;
        cairo_rectangle(cr, left, y, right - left, lines[line].height);
    }
    cairo_fill(cr);
    g_free(ranges);
}

// Whether lines wrap depends on `wrapWidth` alone; `wordWrap` only decides whether justification
// may apply.
void TextLayout::build(const StyledText& styled, const TextFormat& defaultFormat, bool password,
                       bool wordWrap, double wrapWidth) {
    const std::u32string& chars = styled.chars();
    const int count = styled.length();
    std::string display;
    display.reserve(chars.size() + 8);
    byteOfChar.resize(count + 1);
    for (int i = 0; i < count; ++i) {
        byteOfChar[i] = static_cast<int>(display.size());
        char32_t c = chars[i];
        // Each source character yields exactly one displayed character, so indices match the
        // source text. Bullets take three bytes each: a password "ab" has offsets 0, 3, 6. Line
        // breaks stay so that lines still split.
        if (password && c != U'\n')
            c = PASSWORD_BULLET;
        else if (c == 0)
            c = Utf8::REPLACEMENT;
        Utf8::append(display, c);
    }
    byteOfChar[count] = static_cast<int>(display.size());

    // The layout object is reused by later builds, which replace its text, attributes, font, width
    // and justification.
    if (!pango) {
        pango = pango_layout_new(sharedContext());
        pango_layout_set_auto_dir(pango, FALSE);
        pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(pango, display.data(), static_cast<int>(display.size()));

    PangoAttrList* attributes = pango_attr_list_new();
    bool allJustified = count > 0;
    for (const StyledText::Run& run : styled.runs()) {
        TextFormat f = run.format->complete();
        int begin = byteOfChar[run.begin], end = byteOfChar[run.end];
        PangoFontDescription* description = fontDescription(f);
        addAttribute(attributes, pango_attr_font_desc_new(description), begin, end);
        pango_font_description_free(description);
        // Pango colours have 16 bits a channel; multiplying by 257 repeats the byte, so 0xFF
        // becomes 0xFFFF and 0x80 becomes 0x8080.
        std::uint32_t rgb = *f.color;
        addAttribute(attributes,
                     pango_attr_foreground_new(static_cast<guint16>(((rgb >> 16) & 0xFF) * 257),
                                               static_cast<guint16>(((rgb >> 8) & 0xFF) * 257),
                                               static_cast<guint16>((rgb & 0xFF) * 257)),
                     begin, end);
        if (*f.underline)
            addAttribute(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), begin, end);
        if (*f.letterSpacing != 0)
            addAttribute(attributes,
                         pango_attr_letter_spacing_new(static_cast<int>(*f.letterSpacing * PANGO_SCALE)),
                         begin, end);
        // Every run counts here, whereas a line's own alignment below comes from its paragraph's
        // first character.
        if (*f.align != TextAlign::JUSTIFY)
            allJustified = false;
    }
    pango_layout_set_attributes(pango, attributes);
    pango_attr_list_unref(attributes);

    // Lines without characters (an empty field, the line after a final break) take their height
    // from the layout's own font: the format typing would use there.
    TextFormat base = (count == 0 ? defaultFormat : styled.formatAt(count - 1, defaultFormat)).complete();
    PangoFontDescription* description = fontDescription(base);
    pango_layout_set_font_description(pango, description);
    pango_font_description_free(description);
    pango_layout_set_width(pango, wrapWidth < 0 ? -1 : static_cast<int>(wrapWidth * PANGO_SCALE));
    // Pango justifies a whole layout; it is used when every paragraph asks for it.
    pango_layout_set_justify(pango, wordWrap && allJustified);

    // Read only after the last setter above, since changing the layout discards its lines.
    lines.clear();
    double top = 0, widest = 0;
    TextFormat paragraph = base;
    PangoLayoutIter* iter = pango_layout_get_iter(pango);
    // Pango gives even an empty text one line, so the body runs at least once and lines.back()
    // below is valid.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        int baseline = pango_layout_iter_get_baseline(iter);
        Line out;
        out.line = line;
        out.begin = charOfByte(line->start_index);
        out.end = charOfByte(line->start_index + line->length);
        // Lines made by wrapping keep the format found at their paragraph's start.
        if (line->is_paragraph_start || lines.empty())
            paragraph = styled.formatAt(out.begin, base).complete();
        out.align = *paragraph.align;
        out.top = top;
        out.height = static_cast<double>(logical.height) / PANGO_SCALE;
        // Both values count from the layout's top, so their difference is the baseline's depth
        // within the line.
        out.ascent = static_cast<double>(baseline - logical.y) / PANGO_SCALE;
        out.width = static_cast<double>(logical.width) / PANGO_SCALE;
        // Negative leading can pull the next line up, but not above this one's top: height 14 with
        // leading 2 advances 16, with leading -20 it advances 0.
        top += std::max(0.0, out.height + *paragraph.leading);
        widest = std::max(widest, out.width);
        lines.push_back(out);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    // The height leaves out the last line's leading: two lines of 14 with leading 2 give 16 + 14 =
    // 30.
    textWidth = count == 0 ? 0 : widest;
    textHeight = lines.back().top + lines.back().height;
    this->wrapWidth = wrapWidth;
}

}  // namespace platform
