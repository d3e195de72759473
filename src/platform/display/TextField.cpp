/*
 * Keeps styled text in a box, lays it out when something measures or draws it, and turns keys,
 * typed text and pointer events into edits, caret moves and scrolling. An edit changes _styled
 * first and then, as a rule, runs contentChanged, which refreshes the plain copy, marks the layout
 * stale and asks for a redraw. User edits go on to restart the caret's blink, scroll to the caret
 * and dispatch CHANGE. The selection is the span between _caret and _anchor, so equal values mean
 * none. Drawing, hit testing and damage share the same gutter, alignment and scroll offsets and
 * must stay in step.
 */
#include "platform/display/TextField.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/HtmlText.h"
#include "platform/display/TextEditing.h"
#include "platform/display/TextLayout.h"
#include "platform/display/TextTabOrder.h"
#include "platform/display/Utf8.h"
#include "platform/render/RenderContext.h"

// fontconfig keeps its parsed configuration and font patterns until the process ends, which the
// leak checker of sanitizer builds would report after every run that lays out text; libdbus does
// the same with what SDL's game-controller support opened (SDL leaves D-Bus up at its quit unless
// told otherwise), and OpenSSL with the state of the HTTP worker thread that initialised libcurl.
// Only those libraries' allocations are exempted; the hook is read by LeakSanitizer and unused
// otherwise.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libcrypto.so\n";
}

namespace platform {

namespace {

// Slack for sums of line heights, so that a rounding error does not make a line that just fits
// count as cut off.
constexpr double FIT_EPSILON = 0.01;

// Cairo takes channels from 0 to 1: 0xFF8000 gives 1.0, 128 / 255 = 0.50 and 0. Bits above the low
// 24 are masked away.
void setSourceRgb(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace

TextField::TextField() {
    _styled.assign(U"", _defaultFormat);
}

void TextField::loadFontConfiguration() {
    FcInit();
}

void TextField::loadFonts() {
    TextFormat format = TextFormat::defaults();
    // The layouts themselves are thrown away; the gain is the shared font state that building them
    // leaves behind. The -1 is the width layout() also passes for text that does not wrap.
    for (bool bold : {false, true}) {
        format.bold = bold;
        StyledText text;
        text.assign(U"Áa", format);
        TextLayout layout;
        layout.build(text, format, false, false, -1);
    }
}

// The timer's callback holds a weak reference and does nothing once the field is gone, but without
// this cancel the interval would go on firing.
TextField::~TextField() {
    stopBlink();
}

// ---- text and formats ----

void TextField::setText(const std::string& text) {
    // A line of plain glyphs that keeps its place (a clock's digits) damages only the glyphs that
    // changed.
    const bool glyphsOnly = drawsGlyphsOnly();
    std::vector<TextGlyph> before;
    Rect paintedBefore;
    if (glyphsOnly) {
        // Both must be taken before the text is replaced, because they read the text and layout as
        // last drawn.
        before = placedGlyphs();
        paintedBefore = paintedBounds();
    }
    _styled.assign(TextEditing::normaliseBreaks(Utf8::decode(text)), _defaultFormat);
    _caret = _anchor = length();
    if (!glyphsOnly) {
        contentChanged();
        return;
    }
    // The short path leaves out three steps of contentChanged: the caret is already at the end,
    // drawsGlyphsOnly has ruled out auto-size, and damageGlyphs asks for the redraw.
    _text = Utf8::encode(_styled.chars());
    _layoutValid = false;
    damageGlyphs(before, paintedBefore);
}

bool TextField::drawsGlyphsOnly() const {
    // A stale layout ends the test at once, since it cannot tell which glyphs were drawn last.
    if (!_layoutValid || _autoSize != TextAutoSize::NONE || _background || _border || hasFocus())
        return false;
    const auto runs = _styled.runs();
    // Text without runs passes; a single run passes if its format equals the default one.
    if (runs.size() > 1 || (runs.size() == 1 && !(*runs.front().format == _defaultFormat)))
        return false;
    return !*_defaultFormat.underline && layout().lines.size() == 1;
}

std::vector<TextGlyph> TextField::placedGlyphs() const {
    std::vector<TextGlyph> glyphs = layout().glyphs(0);
    // These are the offsets drawContent uses for its first line. No vertical scroll is needed
    // because both callers have checked that there is a single line.
    const double dx = GUTTER + lineOffset(0) - scrollH(), dy = GUTTER;
    for (TextGlyph& glyph : glyphs) {
        glyph.x += dx;
        glyph.y += dy;
        glyph.ink = glyph.ink.translated(dx, dy);
    }
    return glyphs;
}

void TextField::damageGlyphs(const std::vector<TextGlyph>& before, const Rect& paintedBefore) {
    // Glyphs are compared by their place in the list, so a changed painted area or glyph count
    // falls back to redrawing the whole field.
    if (layout().lines.size() != 1 || !(paintedBounds() == paintedBefore)) {
        invalidate();
        return;
    }
    const std::vector<TextGlyph> after = placedGlyphs();
    if (after.size() != before.size()) {
        invalidate();
        return;
    }
    // Hinted glyph outlines may reach a little beyond the unhinted extents.
    constexpr double MARGIN = 2;
    // Collects the old and the new ink of each changed glyph, as the old shape has to be cleared
    // and the new one drawn. "12:34" turned into "12:35" damages just the last digit if the others
    // stay in place.
    Rect changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!after[i].sameDrawing(before[i]))
            changed = changed.united(after[i].ink).united(before[i].ink);
    }
    if (changed.isEmpty())
        return;
    // The margin goes on both sides: ink 10 wide at x 20 becomes 14 wide at x 18. The cut to the
    // box afterwards matches the clip in drawContent.
    changed =
        Rect{changed.x - MARGIN, changed.y - MARGIN, changed.width + 2 * MARGIN, changed.height + 2 * MARGIN};
    invalidateArea(changed.intersected(contentBounds()));
}

void TextField::appendText(const std::string& text) {
    // The added characters take the default format, and the caret and selection stay where they
    // were, unlike in setText.
    _styled.append(TextEditing::normaliseBreaks(Utf8::decode(text)), _defaultFormat);
    contentChanged();
}

std::string TextField::htmlText() const {
    return HtmlText::toHtml(_styled, _defaultFormat);
}

void TextField::setHtmlText(const std::string& html) {
    _styled = HtmlText::parse(html, _defaultFormat);
    _caret = _anchor = length();
    contentChanged();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // The given values are laid over the old default. The result has to be complete because
    // drawContent and drawsGlyphsOnly read its colour and underline without testing that they are
    // set.
    _defaultFormat = _defaultFormat.merged(format.sanitized()).complete();
    // An empty field's single line is as high as the default format.
    if (_styled.empty())
        contentChanged();
}

void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
    // Each negative end is replaced on its own: in a text of five characters (-1, -1) covers 0 to
    // 5 and (2, -1) covers 2 to 5.
    if (beginIndex < 0)
        beginIndex = 0;
    if (endIndex < 0)
        endIndex = length();
    _styled.applyFormat(format.sanitized(), beginIndex, endIndex);
    contentChanged();
}

TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const {
    if (beginIndex < 0)
        beginIndex = 0;
    if (endIndex < 0)
        endIndex = length();
    return _styled.commonFormat(beginIndex, endIndex, _defaultFormat);
}

std::uint32_t TextField::textColor() const {
    return _styled.formatAt(0, _defaultFormat).color.value_or(0);
}

void TextField::setTextColor(std::uint32_t rgb) {
    // Carries nothing but a colour, so applying it leaves the size, weight and other values of the
    // existing runs alone.
    TextFormat color;
    color.color = rgb & 0xFFFFFFu;
    _defaultFormat.color = color.color;
    _styled.applyFormat(color, 0, length());
    contentChanged();
}

// Callers change _styled first, and the order here matters too: the layout is marked stale before
// fitToText, which would otherwise size the box from the old lines. The scroll positions are left
// alone because scrollV() and scrollH() clamp them when read.
void TextField::contentChanged() {
    _text = Utf8::encode(_styled.chars());
    _caret = std::clamp(_caret, 0, length());
    _anchor = std::clamp(_anchor, 0, length());
    _layoutValid = false;
    if (_autoSize != TextAutoSize::NONE)
        fitToText();
    invalidate();
}

// ---- properties ----

void TextField::setType(TextFieldType type) {
    if (type == _type)
        return;
    _type = type;
    // A field that already has focus gets no new FOCUS_IN when it becomes an input field, so its
    // blink has to start here.
    if (_type == TextFieldType::INPUT && hasFocus())
        startBlink();
    else
        stopBlink();
    invalidate();
}

void TextField::setWordWrap(bool value) {
    if (value == _wordWrap)
        return;
    _wordWrap = value;
    contentChanged();
}

void TextField::setAutoSize(TextAutoSize value) {
    // Switching to NONE keeps the size the box has at that moment.
    _autoSize = value;
    if (_autoSize != TextAutoSize::NONE)
        fitToText();
}

void TextField::setDisplayAsPassword(bool value) {
    if (value == _password)
        return;
    _password = value;
    contentChanged();
}

void TextField::setBackground(bool value) {
    _background = value;
    invalidate();
}

void TextField::setBackgroundColor(std::uint32_t rgb) {
    _backgroundColor = rgb & 0xFFFFFFu;
    invalidate();
}

void TextField::setBorder(bool value) {
    _border = value;
    invalidate();
}

void TextField::setBorderColor(std::uint32_t rgb) {
    _borderColor = rgb & 0xFFFFFFu;
    invalidate();
}

void TextField::setMaxChars(int value) {
    // Text that is already longer is not cut; typeText applies the limit at the next insertion.
    _maxChars = std::max(0, value);
}

bool TextField::setWidth(double value) {
    // The value includes the scale, so 300 at scaleX 2 makes a box 150 wide; the absolute value
    // lets a mirrored field be sized too. The zero test stands before the division so that the
    // short circuit skips it.
    double scale = std::abs(scaleX());
    if (!std::isfinite(value) || value < 0 || scale == 0 || value / scale > MAX_BOX_SIZE)
        return false;
    _boxWidth = value / scale;
    if (_wordWrap)
        _layoutValid = false;
    // Without word wrap this replaces the width just set with that of the text; with word wrap the
    // new width stays and the height follows.
    if (_autoSize != TextAutoSize::NONE)
        fitToText();
    invalidate();
    return true;
}

bool TextField::setHeight(double value) {
    double scale = std::abs(scaleY());
    if (!std::isfinite(value) || value < 0 || scale == 0 || value / scale > MAX_BOX_SIZE)
        return false;
    // Height does not enter the layout, so the lines stay valid. With auto-size on, fitToText puts
    // the text's own height back.
    _boxHeight = value / scale;
    if (_autoSize != TextAutoSize::NONE)
        fitToText();
    invalidate();
    return true;
}

double TextField::boxWidth() const {
    return _boxWidth;
}
double TextField::boxHeight() const {
    return _boxHeight;
}

void TextField::fitToText() {
    const TextLayout& l = layout();
    double oldWidth = _boxWidth;
    _boxHeight = l.textHeight + 2 * GUTTER;
    // With word wrap the width decides the line breaks, so it cannot also be derived from them.
    if (_wordWrap)
        return;
    // The change of width, scaled to the units of x, is what the edge would move by. Shrinking
    // from 100 to 60 at scaleX 1 gives a shift of 40: RIGHT moves x by 40, CENTER by 20, and LEFT
    // needs no move.
    _boxWidth = l.textWidth + 2 * GUTTER;
    // The edge (or the centre) that auto-size keeps in place.
    double shift = (oldWidth - _boxWidth) * scaleX();
    if (_autoSize == TextAutoSize::CENTER)
        setX(x() + shift / 2);
    else if (_autoSize == TextAutoSize::RIGHT)
        setX(x() + shift);
}

// ---- layout ----

const TextLayout& TextField::layout() const {
    // The field owns one layout and rebuilds it in place, so a reference kept across a text change
    // shows the new lines after the next call. This is why const methods can call it freely.
    if (!_layout)
        _layout = std::make_unique<TextLayout>();
    // A box of 100 wraps at 96, and one narrower than its gutters still gets a width of 1. The -1
    // stands for no wrapping.
    const double wrapWidth = _wordWrap ? std::max(1.0, _boxWidth - 2 * GUTTER) : -1;
    if (!_layoutValid || !_layout->isBuilt() || _layout->wrapWidth != wrapWidth)
        _layout->build(_styled, _defaultFormat, _password, _wordWrap, wrapWidth);
    _layoutValid = true;
    return *_layout;
}

int TextField::numLines() const {
    return static_cast<int>(layout().lines.size());
}
double TextField::textWidth() const {
    return layout().textWidth;
}
double TextField::textHeight() const {
    return layout().textHeight;
}

std::string TextField::getLineText(int lineIndex) const {
    const TextLayout& l = layout();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(l.lines.size()))
        return {};
    const TextLayout::Line& line = l.lines[lineIndex];
    // Line positions count code points, so the cut is made in the UTF-32 text and encoded
    // afterwards; cutting _text would split multi-byte characters.
    return Utf8::encode(std::u32string_view(_styled.chars()).substr(line.begin, line.end - line.begin));
}

int TextField::lineOfIndex(int index) const {
    const auto& lines = layout().lines;
    auto after = std::upper_bound(lines.begin(), lines.end(), index,
                                  [](int value, const TextLayout::Line& line) { return value < line.begin; });
    return after == lines.begin() ? 0 : static_cast<int>(after - lines.begin()) - 1;
}

double TextField::lineOffset(int lineIndex) const {
    const TextLayout::Line& line = layout().lines[lineIndex];
    double room = _boxWidth - 2 * GUTTER - line.width;
    switch (line.align) {
        case TextAlign::CENTER:
            return std::max(0.0, room / 2);
        case TextAlign::RIGHT:
            return std::max(0.0, room);
        default:
            return 0;
    }
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    // The -1 tells the pointer handlers to ignore the event.
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    const TextLayout& l = layout();
    // Undoes the placing done by drawContent. A point above the box can therefore reach a line
    // scrolled out of view, which lets a drag select upwards.
    double layoutY = y - GUTTER + l.lines[scrollV() - 1].top;
    int lineIndex = 0;
    while (lineIndex + 1 < static_cast<int>(l.lines.size()) && l.lines[lineIndex + 1].top <= layoutY)
        ++lineIndex;
    // A finite coordinate can still be huge, so it is bounded before indexAtX gets it.
    double lineX = std::clamp(x - GUTTER + scrollH() - lineOffset(lineIndex), -1e6, 1e6);
    return l.indexAtX(lineIndex, lineX);
}

// ---- scrolling ----

int TextField::maxScrollV() const {
    const auto& lines = layout().lines;
    // Looks for the first line from which all the rest fits. Ten lines of 20 in a box of 104 leave
    // 100 visible: 200 - 100 is reached at index 5, so the result is 6. If not even the last line
    // fits, the result is that line.
    double visible = _boxHeight - 2 * GUTTER;
    double bottom = lines.back().top + lines.back().height;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (bottom - lines[k].top <= visible + FIT_EPSILON)
            return static_cast<int>(k) + 1;
    }
    return static_cast<int>(lines.size());
}

int TextField::scrollV() const {
    // The stored value can be out of range after the text or the box changed, so code here reads
    // it through this clamp.
    return std::clamp(_scrollV, 1, maxScrollV());
}

void TextField::setScrollV(int line) {
    // Comparing clamped values means a request beyond the end sends no second SCROLL.
    // scrollToCaret writes _scrollV directly and sends none.
    int before = scrollV();
    _scrollV = std::clamp(line, 1, maxScrollV());
    if (_scrollV == before)
        return;
    invalidate();
    Event event(EventType::SCROLL);
    dispatchEvent(event);
}

int TextField::bottomScrollV() const {
    const auto& lines = layout().lines;
    double visible = _boxHeight - 2 * GUTTER;
    int first = scrollV();
    double top = lines[first - 1].top;
    int bottom = first;
    // The first shown line counts even when it is too high for the box. Its number counts from 1,
    // so as an index it already names the line after it.
    for (size_t k = first; k < lines.size(); ++k) {
        if (lines[k].top + lines[k].height - top > visible + FIT_EPSILON)
            break;
        bottom = static_cast<int>(k) + 1;
    }
    return bottom;
}

double TextField::maxScrollH() const {
    if (_wordWrap)
        return 0;
    return std::max(0.0, layout().textWidth - (_boxWidth - 2 * GUTTER));
}

double TextField::scrollH() const {
    return std::clamp(_scrollH, 0.0, maxScrollH());
}

void TextField::setScrollH(double value) {
    if (!std::isfinite(value))
        return;
    _scrollH = std::clamp(value, 0.0, maxScrollH());
    invalidate();
}

void TextField::scrollToCaret() {
    int line = lineOfIndex(_caret) + 1;
    if (line < scrollV()) {
        _scrollV = line;
    } else {
        // Moves down a line at a time until the caret's line shows in full; the maxScrollV bound
        // ends the loop when that line is higher than the box.
        _scrollV = scrollV();
        while (line > bottomScrollV() && _scrollV < maxScrollV())
            ++_scrollV;
    }
    if (_wordWrap)
        return;
    const TextLayout& l = layout();
    double caretX = lineOffset(line - 1) + l.xOfIndex(line - 1, _caret);
    // The 1 taken off below leaves room for the caret's own width. With 96 visible, text 200 wide
    // and no scroll, a caret at 120 gives a scroll of 25 and so stands at 95.
    double visible = _boxWidth - 2 * GUTTER;
    double scroll = scrollH();
    if (caretX < scroll)
        scroll = caretX;
    else if (caretX > scroll + visible - 1)
        scroll = caretX - visible + 1;
    _scrollH = std::clamp(scroll, 0.0, maxScrollH());
}

// ---- selection and editing ----

void TextField::setSelection(int beginIndex, int endIndex) {
    // The indexes are not sorted: (5, 2) selects the same characters as (2, 5) but leaves the
    // caret at the front.
    _anchor = std::clamp(beginIndex, 0, length());
    _caret = std::clamp(endIndex, 0, length());
    restartBlink();
    invalidate();
}

void TextField::setCaret(int index, bool extend) {
    // The clamp lets edit() pass _caret - 1 or _caret + 1 without checking the ends of the text.
    // Leaving the anchor alone is what extends a selection.
    _caret = std::clamp(index, 0, length());
    if (!extend)
        _anchor = _caret;
    restartBlink();
    scrollToCaret();
    invalidate();
}

void TextField::replaceSelectedText(const std::string& text) {
    std::u32string chars = TextEditing::normaliseBreaks(Utf8::decode(text));
    // Kept because the caret is computed from it after the replacement. The count uses the
    // normalised text, where "\r\n" is one character; no CHANGE is sent, as this is not a user
    // edit.
    int begin = selectionBeginIndex();
    _styled.replace(begin, selectionEndIndex(), chars, _defaultFormat);
    _caret = _anchor = begin + static_cast<int>(chars.size());
    contentChanged();
}

bool TextField::hasFocus() const {
    DisplayRoot* r = root();
    return r && r->focus().get() == this;
}

bool TextField::typeText(std::u32string chars) {
    // Filtering comes before the limit, so that refused characters do not use up room.
    chars = _allowed.filter(chars);
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    if (_maxChars > 0) {
        // The selected characters count as freed: a limit of 10 with 9 characters, 3 of them
        // selected, leaves room for 4. Text already over the limit gives a negative room, taken as
        // 0.
        int room = _maxChars - (length() - (end - begin));
        chars.resize(std::clamp(room, 0, static_cast<int>(chars.size())));
    }
    // Refused characters leave the selection as it was.
    if (chars.empty())
        return true;
    _styled.replace(begin, end, chars, _defaultFormat);
    _caret = _anchor = begin + static_cast<int>(chars.size());
    contentChanged();
    restartBlink();
    scrollToCaret();
    // Comes last, so that a listener finds the text, caret and scroll position already in
    // agreement.
    userEdited();
    return true;
}

void TextField::deleteRange(int begin, int end) {
    // Backspace at the start asks for [-1, 0), which becomes empty here and ends without a CHANGE;
    // Delete at the end does the same.
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin == end)
        return;
    _styled.replace(begin, end, U"", _defaultFormat);
    _caret = _anchor = begin;
    contentChanged();
    restartBlink();
    scrollToCaret();
    userEdited();
}

void TextField::copySelection() const {
    // A password never leaves its field.
    DisplayRoot* r = root();
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    // An empty selection leaves the clipboard's content as it is.
    if (_password || begin == end || !r || !r->inputServices())
        return;
    r->inputServices()->setClipboardText(
        Utf8::encode(std::u32string_view(_styled.chars()).substr(begin, end - begin)));
}

void TextField::userEdited() {
    Event change(EventType::CHANGE, true);
    dispatchEvent(change);
}

bool TextField::handleTextInput(const std::string& utf8) {
    if (_type != TextFieldType::INPUT)
        return false;
    std::u32string chars = TextEditing::cleanTyped(utf8, _multiline);
    // Input made up of dropped characters counts as unused, whereas text that typeText refuses by
    // pattern or length counts as used.
    if (chars.empty())
        return false;
    return typeText(std::move(chars));
}

bool TextField::handleKeyDown(const KeyEvent& event) {
    using Command = TextEditing::Command;
    const Command command = TextEditing::command(event.keyCode, event.ctrlKey);
    const bool input = _type == TextFieldType::INPUT;
    switch (command) {
        case Command::SELECT_ALL:
            // Selecting and copying also work in a selectable field that is not an input field;
            // the other commands need an input field.
            if (!input && !_selectable)
                return false;
            setSelection(0, length());
            return true;
        case Command::COPY:
            if (!input && !_selectable)
                return false;
            copySelection();
            return true;
        case Command::CUT:
            if (!input)
                return false;
            // In a password field the key is used up but nothing is deleted, since the text could
            // not be pasted back.
            if (!_password) {
                copySelection();
                deleteRange(selectionBeginIndex(), selectionEndIndex());
            }
            return true;
        case Command::PASTE:
            return input && paste();
        default:
            return input && edit(command, event.shiftKey, event.ctrlKey);
    }
}

bool TextField::paste() {
    DisplayRoot* r = root();
    if (!r || !r->inputServices())
        return false;
    std::u32string pasted = TextEditing::cleanTyped(r->inputServices()->clipboardText(), _multiline);
    // The key counts as used even when the clipboard holds nothing the field takes.
    if (!pasted.empty())
        typeText(std::move(pasted));
    return true;
}

bool TextField::edit(TextEditing::Command command, bool shift, bool ctrl) {
    using Command = TextEditing::Command;
    const int begin = selectionBeginIndex(), end = selectionEndIndex();
    switch (command) {
        case Command::DELETE_BACKWARD:
            // Without a selection begin and end are both the caret, so the range is the one
            // character before it; deleteRange handles the start of the text.
            deleteRange(begin == end ? _caret - 1 : begin, end);
            return true;
        case Command::DELETE_FORWARD:
            deleteRange(begin, begin == end ? _caret + 1 : end);
            return true;
        case Command::LEFT:
            // A plain arrow closes a selection at its side instead of moving by one: with 2 to 5
            // selected, Left goes to 2 and Right to 5. With Shift the caret moves by one and the
            // anchor stays.
            setCaret(shift || begin == end ? _caret - 1 : begin, shift);
            return true;
        case Command::RIGHT:
            setCaret(shift || begin == end ? _caret + 1 : end, shift);
            return true;
        case Command::LINE_START:
            setCaret(ctrl ? 0 : layout().lines[lineOfIndex(_caret)].begin, shift);
            return true;
        case Command::LINE_END:
            setCaret(ctrl ? length() : layout().lines[lineOfIndex(_caret)].end, shift);
            return true;
        case Command::LINE_UP:
        case Command::LINE_DOWN:
            // False on the first or last line, so that the key is reported as unused there.
            return moveToLine(lineOfIndex(_caret) + (command == Command::LINE_UP ? -1 : 1), shift);
        case Command::NEW_LINE:
            if (!_multiline)
                return false;
            typeText(U"\n");
            return true;
        case Command::TAB:
            moveFocusByTab(shift);
            return true;
        default:
            return false;
    }
}

// The caret goes to the place of line `target` below (or above) its own x.
bool TextField::moveToLine(int target, bool extend) {
    const TextLayout& l = layout();
    if (target < 0 || target >= static_cast<int>(l.lines.size()))
        return false;
    // Turns the caret into a point at the top of the target line and lets getCharIndexAtPoint find
    // the nearest character. The y may lie outside the box when the target is scrolled away, which
    // that method allows.
    int line = lineOfIndex(_caret);
    double fieldX = GUTTER + lineOffset(line) - scrollH() + l.xOfIndex(line, _caret);
    double fieldY = GUTTER + l.lines[target].top - l.lines[scrollV() - 1].top;
    int index = getCharIndexAtPoint(fieldX, fieldY);
    // Keeps the caret on the target line, before its line break, whatever index the point gave.
    setCaret(std::clamp(index, l.lines[target].begin, l.lines[target].end), extend);
    return true;
}

void TextField::moveFocusByTab(bool backwards) {
    DisplayRoot* r = root();
    std::shared_ptr<TextField> next = r ? TextTabOrder::next(*r, this, backwards) : nullptr;
    if (!next)
        return;
    // Holds this field while the focus changes, as a listener could drop its last owner.
    auto keep = shared();
    r->setFocus(next);
    // Selects the text just when the focus has really arrived, so a field that did not get it
    // keeps its own selection.
    if (r->focus() == next)
        next->setSelection(0, next->length());
}

// ---- pointer, focus and caret ----

bool TextField::dispatchEvent(Event& event) {
    // A listener may drop the last owner of the field.
    auto keep = shared();
    // The field's own reactions run before the listeners, which therefore see the new caret, focus
    // and scroll state.
    const std::string& type = event.type();
    if (type == EventType::FOCUS_IN) {
        onFocusIn();
    } else if (type == EventType::FOCUS_OUT) {
        onFocusOut();
    } else if (auto* pointer = dynamic_cast<PointerEvent*>(&event)) {
        if (type == EventType::MOUSE_DOWN)
            onPointerDown(*pointer);
        else if (type == EventType::MOUSE_MOVE)
            onPointerMove(*pointer);
        else if (type == EventType::MOUSE_UP)
            _selectingWithPointer = false;
        else if (type == EventType::MOUSE_WHEEL && _multiline && pointer->delta != 0)
            setScrollV(scrollV() - pointer->delta);
    }
    return DisplayObject::dispatchEvent(event);
}

void TextField::onPointerDown(PointerEvent& event) {
    DisplayRoot* r = root();
    if (_type != TextFieldType::INPUT || !r)
        return;
    // Focus comes before the caret is placed, and it is tested again because the request may not
    // have given it to this field.
    if (!hasFocus())
        r->setFocus(shared());
    if (!hasFocus())
        return;
    Point local = globalToLocal({event.stageX, event.stageY});
    int index = getCharIndexAtPoint(local.x, local.y);
    if (index < 0)
        return;
    setCaret(index, event.shiftKey);
    _selectingWithPointer = true;
}

void TextField::onPointerMove(PointerEvent& event) {
    DisplayRoot* r = root();
    // Also ends a drag whose release did not reach the field, so that later moves without a button
    // do not select.
    if (!_selectingWithPointer || !r || !r->isPointerDown() || !hasFocus()) {
        _selectingWithPointer = false;
        return;
    }
    Point local = globalToLocal({event.stageX, event.stageY});
    int index = getCharIndexAtPoint(local.x, local.y);
    // Moves within the same character are skipped, as each setCaret would restart the blink and
    // redraw.
    if (index >= 0 && index != _caret)
        setCaret(index, true);
}

void TextField::onFocusIn() {
    if (_type == TextFieldType::INPUT && hasFocus()) {
        startBlink();
        // Text set while the field was away may have left the caret out of view.
        scrollToCaret();
    }
    invalidate();
}

void TextField::onFocusOut() {
    stopBlink();
    _selectingWithPointer = false;
    invalidate();
}

void TextField::onRemovedFromRoot() {
    // A field without a root cannot have focus, so neither its caret nor a drag may go on.
    stopBlink();
    _selectingWithPointer = false;
    DisplayObject::onRemovedFromRoot();
}

void TextField::startBlink() {
    _caretOn = true;
    // A running timer is kept, so repeated calls do not add a second one that would toggle the
    // caret twice. The id alone is not enough, since its timer may have ended.
    if (_blinkTimer != 0 && Scheduler::instance().isScheduled(_blinkTimer))
        return;
    // A shared pointer in the callback would keep the field alive for as long as the timer runs.
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    _blinkTimer = Scheduler::instance().setInterval(CARET_BLINK_MS, [weak] {
        auto held = weak.lock();
        if (!held)
            return;
        auto* field = static_cast<TextField*>(held.get());
        // Ends the blink from inside the timer when focus or type changed without a call to
        // stopBlink.
        if (!field->hasFocus() || field->_type != TextFieldType::INPUT) {
            field->stopBlink();
            return;
        }
        field->_caretOn = !field->_caretOn;
        field->invalidate();
    });
}

void TextField::stopBlink() {
    if (_blinkTimer != 0)
        Scheduler::instance().cancel(_blinkTimer);
    _blinkTimer = 0;
    // Left on so that the caret is visible at once at the next focus.
    _caretOn = true;
}

// Typing and moving show the caret at once and start its blink over.
void TextField::restartBlink() {
    _caretOn = true;
    if (_blinkTimer != 0)
        Scheduler::instance().setPeriod(_blinkTimer, CARET_BLINK_MS);
}

// ---- drawing ----

Rect TextField::contentBounds() const {
    return {0, 0, _boxWidth, _boxHeight};
}

Rect TextField::paintedBounds() const {
    const Rect box = contentBounds();
    if (_background || _border || box.isEmpty() || hasFocus())
        return box;
    // Hinted glyph outlines may reach a little beyond the unhinted extents.
    constexpr double MARGIN = 2;
    const TextLayout& l = layout();
    const int first = scrollV() - 1;
    const double top = l.lines[first].top;
    Rect painted;
    for (int i = first; i < static_cast<int>(l.lines.size()); ++i) {
        // The placing and the stop at the box's lower edge repeat those of drawContent; if they
        // differed, drawn glyphs could lie outside the area that gets redrawn.
        double y = GUTTER + l.lines[i].top - top;
        if (y >= _boxHeight)
            break;
        Rect e = l.lineExtents(i);
        double x = GUTTER + lineOffset(i) - scrollH();
        painted =
            painted.united({x + e.x - MARGIN, y + e.y - MARGIN, e.width + 2 * MARGIN, e.height + 2 * MARGIN});
    }
    return painted.intersected(box);
}

bool TextField::hitContent(Point local, bool) const {
    // The whole box counts, blank parts included, so a press beside the text still reaches the
    // field.
    return contentBounds().contains(local);
}

void TextField::drawContent(RenderContext& context) const {
    auto* cr = static_cast<cairo_t*>(context.cairo());
    if (!cr || _boxWidth <= 0 || _boxHeight <= 0)
        return;
    if (_background) {
        setSourceRgb(cr, _backgroundColor);
        cairo_rectangle(cr, 0, 0, _boxWidth, _boxHeight);
        cairo_fill(cr);
    }
    cairo_save(cr);
    // The clip cuts a last line that fits in part and text scrolled sideways. It is lifted again
    // before the border is drawn.
    cairo_rectangle(cr, 0, 0, _boxWidth, _boxHeight);
    cairo_clip(cr);

    const TextLayout& l = layout();
    const bool focused = hasFocus();
    const int first = scrollV() - 1;
    const double top = l.lines[first].top;
    const double shift = scrollH();
    const int selBegin = selectionBeginIndex(), selEnd = selectionEndIndex();
    for (int i = first; i < static_cast<int>(l.lines.size()); ++i) {
        const TextLayout::Line& line = l.lines[i];
        double y = GUTTER + line.top - top;
        if (y >= _boxHeight)
            break;
        double x = GUTTER + lineOffset(i) - shift;
        // Cuts the selection to this line: 3 to 15 on a line from 6 to 12 fills 6 to 12. The fill
        // goes first so that the glyphs lie on top of it.
        int from = std::max(selBegin, line.begin), to = std::min(selEnd, line.end);
        if (focused && from < to) {
            setSourceRgb(cr, SELECTION_COLOR);
            l.fillRange(cr, i, from, to, x, y);
        }
        l.drawLine(cr, i, x, y);
    }

    // The caret gives way to a selection, which is shown by its fill alone.
    if (focused && _type == TextFieldType::INPUT && _caretOn && selBegin == selEnd) {
        int lineIndex = lineOfIndex(_caret);
        // A caret above the first shown line is skipped; one below the box is removed by the clip.
        if (lineIndex >= first) {
            const TextLayout::Line& line = l.lines[lineIndex];
            double x = GUTTER + lineOffset(lineIndex) - shift + l.xOfIndex(lineIndex, _caret);
            setSourceRgb(cr, *_defaultFormat.color);
            cairo_rectangle(cr, x, GUTTER + line.top - top, 1, line.height);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);

    if (_border) {
        setSourceRgb(cr, _borderColor);
        cairo_set_line_width(cr, 1);
        // A stroke lies half on each side of its path, so the path is set in by 0.5: in a box of
        // 100 it runs from 0.5 to 99.5 and the line covers 0 to 100.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, _boxWidth - 1), std::max(0.0, _boxHeight - 1));
        cairo_stroke(cr);
    }
}

}  // namespace platform
