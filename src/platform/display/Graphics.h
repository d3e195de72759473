#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Point.h"
#include "platform/display/Rect.h"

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
    void draw(RenderContext& context) const;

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
        ELLIPSE
    };
    struct Command {
        Op op;
        double v[6] = {0, 0, 0, 0, 0, 0};
        std::uint32_t color = 0, color2 = 0;
    };
    const std::vector<Command>& commands() const { return _commands; }

private:
    void record(const Command& command);

    DisplayObject* _owner;
    std::vector<Command> _commands;
    mutable Rect _bounds;
    mutable bool _boundsValid = false;
};

}  // namespace platform
