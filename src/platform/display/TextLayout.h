#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <vector>

#include "platform/display/Rect.h"
#include "platform/display/StyledText.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextGlyph.h"

namespace platform {

// A text field's characters laid out by pango into lines, with the byte offset of every character
// in the laid-out text. The layout is made without hinting, so that its metrics do not depend on
// the scale it is drawn at and one layout serves every scale. A password shows a bullet for every
// character but line breaks.
struct TextLayout {
    struct Line {
        int begin = 0, end = 0;  // characters, the line break excluded
        double top = 0, height = 0, ascent = 0, width = 0;
        TextAlign align = TextAlign::LEFT;
        PangoLayoutLine* line = nullptr;  // owned by the layout
    };

    PangoLayout* pango = nullptr;
    std::vector<int> byteOfChar;  // length() + 1 entries
    std::vector<Line> lines;      // never empty once built
    double textWidth = 0, textHeight = 0;
    double wrapWidth = -1;  // in design units; -1 lays every paragraph out on one line

    TextLayout() = default;
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    ~TextLayout();

    // Lays `styled` out again. Lines without characters (an empty text, the line after a final
    // break) take their height from the format typing would use there. Justification applies
    // when wrapping and every paragraph asks for it.
    void build(const StyledText& styled, const TextFormat& defaultFormat, bool password, bool wordWrap,
               double wrapWidth);
    bool isBuilt() const { return pango != nullptr; }
    // The character that starts at or after byte `byte` of the laid-out text.
    int charOfByte(int byte) const;
    // The x of the caret before character `index` of line `line`, from the line's start.
    double xOfIndex(int line, int index) const;
    // The caret position of line `line` nearest to `x` (from the line's start).
    int indexAtX(int line, double x) const;

    // What drawing line `line` may touch, from the line's start and top: pango's ink and logical
    // extents together.
    Rect lineExtents(int line) const;

    // The glyphs of line `line` in the order they are drawn, placed from the line's start and top.
    std::vector<TextGlyph> glyphs(int line) const;

    // Drawing into a cairo context, the line's start at (x, y) where y is the line's top: the line
    // in its own colours, and a fill in the current source behind characters [from, to).
    void drawLine(cairo_t* cr, int line, double x, double y) const;
    void fillRange(cairo_t* cr, int line, int from, int to, double x, double y) const;
};

}  // namespace platform
