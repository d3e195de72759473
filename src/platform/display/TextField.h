#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"
#include "platform/events/Event.h"

namespace platform {

enum class TextFieldType { DYNAMIC, INPUT };
enum class TextAutoSize { NONE, LEFT, CENTER, RIGHT };

// A box of text laid out with pango: plain text or an HTML subset (b, i, u, br, p with align,
// font with color, size and face). The box has its own width and height (setting them resizes
// the box; they do not scale the text); with auto-size the box follows the text.
//
// Defaults: 100 × 100, dynamic, selectable, single line, no word wrap, no auto-size, default
// format of TextFormat::defaults(), no background or border, no restriction, maxChars 0
// (unlimited), tab index -1.
//
// Input fields take keyboard focus from a press on them (or from the root's setFocus), show a
// blinking caret, and edit with typed text, Backspace, Delete, the arrows, Home, End, Shift for
// selection, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X. `restrict` and `maxChars` limit typing and pasting
// only; text set by the program is taken whole. Every edit by the user dispatches CHANGE.
// Indexes are in characters (code points), not bytes.
class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    void appendText(const std::string& text);
    // The text with its formatting as HTML; setting parses the subset (unknown tags are dropped,
    // their content kept; entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones decoded).
    std::string htmlText() const;
    void setHtmlText(const std::string& html);
    int length() const;  // in characters

    const TextFormat& defaultTextFormat() const { return _defaultFormat; }
    // Used for text set later; unset values are left as they were.
    void setDefaultTextFormat(const TextFormat& format);
    // Applies to the characters [begin, end) of the current text (-1: the whole text).
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    std::uint32_t textColor() const;
    void setTextColor(std::uint32_t rgb);

    TextFieldType type() const { return _type; }
    void setType(TextFieldType type);
    bool selectable() const { return _selectable; }
    void setSelectable(bool value);
    bool multiline() const { return _multiline; }
    void setMultiline(bool value);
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

    // The allowed-characters pattern: single characters and ranges with a hyphen ("0-9A-Za-z@.,-_");
    // "" allows everything.
    const std::string& restrict() const { return _restrict; }
    void setRestrict(const std::string& pattern);
    // Whether the pattern lets a character be typed.
    bool allows(char32_t character) const;
    int maxChars() const { return _maxChars; }
    void setMaxChars(int value);  // 0: unlimited; negative values are taken as 0
    int tabIndex() const { return _tabIndex; }
    void setTabIndex(int value);
    bool tabEnabled() const { return _tabEnabled; }
    void setTabEnabled(bool value);

    double width() const override { return _boxWidth * scaleX(); }
    double height() const override { return _boxHeight * scaleY(); }
    bool setWidth(double value) override;
    bool setHeight(double value) override;

    // Metrics of the laid-out text, in the field's own units.
    int numLines() const;
    double textWidth() const;
    double textHeight() const;
    std::string getLineText(int lineIndex) const;

    // Vertical scrolling by lines, from 1.
    int scrollV() const { return _scrollV; }
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;

    // Caret and selection, in characters.
    int caretIndex() const { return _caret; }
    int selectionBeginIndex() const;
    int selectionEndIndex() const;
    void setSelection(int beginIndex, int endIndex);
    void replaceSelectedText(const std::string& text);
    bool hasFocus() const;

    // Keyboard handling, called by the display root for the focused field. Return whether the
    // input was used.
    bool handleKeyDown(const KeyEvent& event);
    bool handleTextInput(const std::string& utf8);

    Rect contentBounds() const override;
    void drawContent(RenderContext& context) const override;
    bool hitContent(Point local, bool shapeFlag) const override;
    bool isInteractive() const override { return true; }
    bool acceptsTextInput() const override { return _type == TextFieldType::INPUT; }

private:
    struct Layout;
    void relayout() const;

    std::string _text;
    TextFormat _defaultFormat = TextFormat::defaults();
    TextFieldType _type = TextFieldType::DYNAMIC;
    bool _selectable = true, _multiline = false, _wordWrap = false, _password = false;
    TextAutoSize _autoSize = TextAutoSize::NONE;
    bool _background = false, _border = false;
    std::uint32_t _backgroundColor = 0xFFFFFF, _borderColor = 0x000000;
    std::string _restrict;
    int _maxChars = 0;
    int _tabIndex = -1;
    bool _tabEnabled = true;
    double _boxWidth = 100, _boxHeight = 100;
    int _scrollV = 1;
    int _caret = 0, _anchor = 0;
    mutable std::unique_ptr<Layout> _layout;
};

}  // namespace platform
