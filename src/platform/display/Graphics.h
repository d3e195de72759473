#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/render/CoverageCache.h"

namespace platform {

class DisplayObject;
class RenderContext;

// A recorder of vector drawing commands, replayed by the renderer. Colours are 0xRRGGBB with a
// separate alpha in [0, 1]. A fill covers the path drawn between beginFill and endFill (or the next
// beginFill); lines are stroked with the current line style as they are drawn. Commands with NaN
// or infinite numbers are ignored.
class Graphics {
public:
    explicit Graphics(DisplayObject* owner = nullptr) : _owner(owner) {}

    void clear();
    // thickness 0 draws a hairline of one device pixel; a negative thickness turns lines off.
    void lineStyle(double thickness = -1, std::uint32_t color = 0, double alpha = 1);
    void beginFill(std::uint32_t color, double alpha = 1);
    // A linear gradient from `from` to `to` along the angle (degrees, 90 = top to bottom) across
    // the bounds of the shapes drawn until endFill.
    void beginGradientFill(std::uint32_t fromColor, double fromAlpha, std::uint32_t toColor, double toAlpha,
                           double angleDeg = 90);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseWidth/Height are the corner ellipse's size (twice the radius), as in the editor.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    bool isEmpty() const { return _commands.empty(); }
    // Bounds of everything drawn, strokes included.
    Rect bounds() const;
    // Whether a point lies in a filled area (or on a stroke when `strokes`).
    bool hitTest(Point p, bool strokes = true) const;
    // Draws with the context's alpha multiplied into every colour.
    void draw(RenderContext& context) const;
    // Whether the drawing never paints a pixel twice (at most one filled or stroked path), so that
    // an opacity can be applied colour by colour instead of through an offscreen group.
    bool isSinglePaint() const;
    // Whether every fill and line is fully transparent, so that drawing changes no pixel (a cover
    // that only takes pointer events).
    bool paintsNothing() const;
    // The bounds of each path that paints, strokes included: finer than bounds() where one drawing
    // has parts far apart.
    void paintedAreas(std::vector<Rect>& out) const;
    // Whether the drawing is exactly one opaque, solid, unstroked rectangle (a background), and which.
    bool isOpaqueRect(Rect& area) const;

    enum class Op : std::uint8_t {
        LINE_STYLE,
        BEGIN_FILL,
        BEGIN_GRADIENT,
        END_FILL,
        MOVE,
        LINE,
        CURVE,
        RECT,
        ROUND_RECT,
        CIRCLE,  // centre x, y and radius
        ELLIPSE
    };
    // One recorded call; the artwork package keeps its shapes in this form too.
    struct Command {
        Op op;
        double v[6] = {0, 0, 0, 0, 0, 0};
        std::uint32_t color = 0, color2 = 0;
    };
    const std::vector<Command>& commands() const { return _commands; }

private:
    // The commands turned into paths ready to replay: each item is one path, filled and/or
    // stroked. Built on first use after a change.
    struct Segment {
        enum Kind : std::uint8_t { MOVE, LINE, CURVE, CLOSE } kind;
        double p[6];
    };
    struct Item {
        std::vector<Segment> path;
        bool filled = false, gradient = false, stroked = false;
        bool curved = false;  // has a curve segment
        std::uint32_t color = 0, color2 = 0;
        double alpha = 1, alpha2 = 1, angle = 90;
        double thickness = 0;
        std::uint32_t lineColor = 0;
        double lineAlpha = 1;
        Rect pathBounds;
    };
    struct Compiled;
    static bool paints(const Item& item);
    static Rect itemBounds(const Item& item);
    void record(const Command& command);
    const std::vector<Item>& items() const;
    static void appendPath(void* cairo, const std::vector<Segment>& path);

    DisplayObject* _owner;
    std::vector<Command> _commands;
    mutable std::vector<Item> _items;
    mutable bool _itemsValid = false;
    mutable Rect _bounds;
    mutable bool _boundsValid = false;
    // The coverage of moving curved fills, by item; emptied when the items are built again.
    mutable CoverageCache _coverage;
};

}  // namespace platform
