#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/AllowedCharacters.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/StyledText.h"
#include "platform/display/TextEditing.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextGlyph.h"
#include "platform/events/Event.h"
#include "platform/time/Scheduler.h"

namespace platform {

enum class TextFieldType { DYNAMIC, INPUT };
enum class TextAutoSize { NONE, LEFT, CENTER, RIGHT };

struct TextLayout;
class PointerEvent;

// A box of text laid out with pango: plain text or an HTML subset (b, i, u, br, p with align,
// font with color, size and face; see HtmlText). The box has its own width and height (setting
// them resizes the box; they do not scale the text); with auto-size the box follows the text:
// its width (unless word wrap is on) and its height, keeping the left edge, the centre or the
// right edge in place. Text is drawn GUTTER units inside the box and clipped to the box.
//
// Defaults: 100 × 100, dynamic, selectable, single line, no word wrap, no auto-size, default
// format of TextFormat::defaults(), no background or border, no restriction, maxChars 0
// (unlimited), tab index -1.
//
// A paragraph is aligned within the box less the gutters; a line wider than that starts at the
// left gutter whatever its alignment, and a field without word wrap scrolls sideways to it.
//
// Line breaks in the text always break the line; `multiline` decides whether the user can type
// or paste them (Enter, pasted text). Word wrap breaks lines at the box width.
//
// Input fields take keyboard focus from a press on them (or from the root's setFocus), show a
// caret that blinks every CARET_BLINK_MS while focused, and edit with typed text, Backspace,
// Delete, the arrows, Home, End (Ctrl: start and end of the text), Shift for selection, the
// pointer for selection (a press places the caret, a drag or a Shift+press selects), Ctrl+A,
// Ctrl+C, Ctrl+V, Ctrl+X (through the root's InputServices clipboard), and Tab / Shift+Tab to
// move the focus to the next / previous input field in tab order. `restrict` and `maxChars`
// limit typing and pasting only; text set by the program is taken whole. Every edit by the user
// dispatches CHANGE (bubbling). A password field shows one "•" per character and copies nothing
// to the clipboard. Setting the text puts the caret at its end.
//
// Tab order: the visible input fields on the root with tabEnabled; when any of them has a
// tabIndex of 0 or more, only those, by tabIndex (ties in tree order), else all of them in tree
// order. Moving the focus by Tab selects the whole text of the field reached.
//
// Indexes are in characters (code points), not bytes, and are clamped into range. Text that is
// not valid UTF-8 is taken with U+FFFD in place of the bad bytes (typed text: they are dropped).
// The pango layout is kept between frames and rebuilt only when the text, a format or the wrap
// width changed; fields without auto-size lay out lazily, when first measured or drawn.
class TextField : public DisplayObject {
public:
    static constexpr double GUTTER = 2;
    static constexpr int CARET_BLINK_MS = 500;
    static constexpr double MAX_BOX_SIZE = 100000;
    // Colour of the selection behind selected text while the field has focus.
    static constexpr std::uint32_t SELECTION_COLOR = 0x99C8FF;

    TextField();
    ~TextField() override;

    // Reads the system's font configuration (fontconfig's files and caches), which the first
    // layout would otherwise wait for. Safe to call from any thread, any number of times.
    static void loadFontConfiguration();
    // Lays a few characters out in the regular and the bold face of the default font, so that the
    // text context all layouts share, pango's font map and those faces are made before the first
    // text field needs them. Safe on any thread while no other lays text out: the shared context
    // keeps the font map it was made with (pango's default one is per thread) for every thread.
    static void loadFonts();

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    void appendText(const std::string& text);
    // The text with its formatting as HTML; setting parses the subset (unknown tags are dropped,
    // their content kept; entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones decoded).
    std::string htmlText() const;
    void setHtmlText(const std::string& html);
    int length() const { return _styled.length(); }  // in characters

    const TextFormat& defaultTextFormat() const { return _defaultFormat; }
    // Used for text set or typed later; unset values are left as they were.
    void setDefaultTextFormat(const TextFormat& format);
    // Applies the set values of `format` to the characters [begin, end) of the current text
    // (a negative begin: from the start; a negative end: to the end).
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    // The values shared by the characters [begin, end) (same defaults); unset where they differ.
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    // The colour of the first character (the default format's for an empty field); setting it
    // colours the whole text and the default format.
    std::uint32_t textColor() const;
    void setTextColor(std::uint32_t rgb);

    TextFieldType type() const { return _type; }
    void setType(TextFieldType type);
    bool selectable() const { return _selectable; }
    void setSelectable(bool value) { _selectable = value; }
    bool multiline() const { return _multiline; }
    void setMultiline(bool value) { _multiline = value; }
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool value);
    TextAutoSize autoSize() const { return _autoSize; }
    void setAutoSize(TextAutoSize value);
    bool displayAsPassword() const { return _password; }
    void setDisplayAsPassword(bool value);
    bool background() const { return _background; }
    void setBackground(bool value);
    std::uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::uint32_t rgb);
    bool border() const { return _border; }
    void setBorder(bool value);
    std::uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(std::uint32_t rgb);

    // The allowed-characters pattern (see AllowedCharacters for the rule): single characters and
    // ranges with a hyphen ("0-9A-Za-z@.,-_"); "" allows everything.
    const std::string& restrict() const { return _allowed.pattern(); }
    void setRestrict(const std::string& pattern) { _allowed = AllowedCharacters(pattern); }
    // Whether the pattern lets a character be typed.
    bool allows(char32_t character) const { return _allowed.allows(character); }
    int maxChars() const { return _maxChars; }
    void setMaxChars(int value);  // 0: unlimited; negative values are taken as 0
    int tabIndex() const { return _tabIndex; }
    void setTabIndex(int value) { _tabIndex = value; }
    bool tabEnabled() const override { return _tabEnabled; }
    void setTabEnabled(bool value) override { _tabEnabled = value; }

    double width() const override { return boxWidth() * scaleX(); }
    double height() const override { return boxHeight() * scaleY(); }
    // Resize the box (false for a negative, non-finite or absurd size, or a zero scale).
    bool setWidth(double value) override;
    bool setHeight(double value) override;

    // Metrics of the laid-out text, in the field's own units. An empty field has one line, of the
    // default format's height; its text width is 0.
    int numLines() const;
    double textWidth() const;
    double textHeight() const;
    // The characters of a line, its line break excluded ("" for a bad index).
    std::string getLineText(int lineIndex) const;
    // The character under a point in the field's own coordinates (the nearest one on the nearest
    // line), as a caret position from 0 to length().
    int getCharIndexAtPoint(double x, double y) const;

    // Vertical scrolling by lines, from 1: the first line shown, the largest useful value, and
    // the last line shown in full (at least scrollV).
    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;
    // Horizontal scrolling of a field without word wrap, in units.
    double scrollH() const;
    void setScrollH(double value);
    double maxScrollH() const;

    // Caret and selection, in characters.
    int caretIndex() const { return _caret; }
    int selectionBeginIndex() const { return std::min(_caret, _anchor); }
    int selectionEndIndex() const { return std::max(_caret, _anchor); }
    // Selects [begin, end); the caret goes to `end`.
    void setSelection(int beginIndex, int endIndex);
    // Replaces the selection with `text` (not limited by restrict or maxChars), in the default
    // format; the caret goes after it.
    void replaceSelectedText(const std::string& text);
    bool hasFocus() const;

    // Keyboard handling, called by the display root for the focused field after its KEY_DOWN /
    // TEXT_INPUT event. Return whether the input was used.
    bool handleKeyDown(const KeyEvent& event) override;
    bool handleTextInput(const std::string& utf8) override;
    // Keeps the field's own reactions (focus, caret placement by the pointer, wheel scrolling)
    // out of the listener lists, so that hasEventListener() reports only outside listeners.
    bool dispatchEvent(Event& event) override;

    Rect contentBounds() const override;
    // The box with a background, a border or focus (a caret, a selection); otherwise only around
    // the lines shown, so that a changing clock text damages its digits rather than its box.
    Rect paintedBounds() const override;
    void drawContent(RenderContext& context) const override;
    bool hitContent(Point local, bool shapeFlag) const override;
    bool isInteractive() const override { return true; }
    bool acceptsTextInput() const override { return _type == TextFieldType::INPUT; }

protected:
    void onRemovedFromRoot() override;

private:
    const TextLayout& layout() const;
    double boxWidth() const;
    double boxHeight() const;
    // After a change of text, formats or wrapping.
    void contentChanged();
    // Whether the field draws nothing but one line of glyphs in its default format (no background,
    // border, underline, caret or selection, a box of its own size), laid out as it is drawn.
    bool drawsGlyphsOnly() const;
    // The glyphs of the first line where the box draws them.
    std::vector<TextGlyph> placedGlyphs() const;
    // After a new text of a field that drew glyphs only: damages the glyphs that differ from
    // `before`, or the whole field where the line changed its place, size or number of glyphs.
    void damageGlyphs(const std::vector<TextGlyph>& before, const Rect& paintedBefore);
    void fitToText();
    void setCaret(int index, bool extend);
    void scrollToCaret();
    int lineOfIndex(int index) const;
    double lineOffset(int line) const;
    // Inserts typed or pasted text at the selection, within restrict and maxChars.
    bool typeText(std::u32string chars);
    void deleteRange(int begin, int end);
    void copySelection() const;
    void userEdited();
    void moveFocusByTab(bool backwards);
    // The editing and moving commands of an input field; false when the key does nothing here.
    bool edit(TextEditing::Command command, bool shift, bool ctrl);
    bool paste();
    bool moveToLine(int target, bool extend);

    void onPointerDown(PointerEvent& event);
    void onPointerMove(PointerEvent& event);
    void onFocusIn();
    void onFocusOut();
    void startBlink();
    void stopBlink();
    void restartBlink();

    std::string _text;
    StyledText _styled;
    TextFormat _defaultFormat = TextFormat::defaults();
    TextFieldType _type = TextFieldType::DYNAMIC;
    bool _selectable = true, _multiline = false, _wordWrap = false, _password = false;
    TextAutoSize _autoSize = TextAutoSize::NONE;
    bool _background = false, _border = false;
    std::uint32_t _backgroundColor = 0xFFFFFF, _borderColor = 0x000000;
    AllowedCharacters _allowed;
    int _maxChars = 0;
    int _tabIndex = -1;
    bool _tabEnabled = true;
    double _boxWidth = 100, _boxHeight = 100;
    int _scrollV = 1;
    double _scrollH = 0;
    int _caret = 0, _anchor = 0;
    bool _selectingWithPointer = false;
    bool _caretOn = true;
    Scheduler::Id _blinkTimer = 0;
    mutable std::unique_ptr<TextLayout> _layout;
    mutable bool _layoutValid = false;
};

}  // namespace platform
