/*
 * Records drawing calls as commands and turns them, when first needed, into filled and stroked
 * paths that cairo paints or tests for hits. The public calls check and tidy their numbers and
 * hand a command to record, which discards the derived data and tells the owner. items() replays
 * the whole list through Compiled, which carries the pen, the open fill and the line style from
 * command to command. Drawing, hit tests, bounds and the opacity queries all read those items, so
 * a new kind of command needs handling only where commands become paths.
 */
#include "platform/display/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/render/RenderContext.h"

namespace platform {

namespace {

// The control distance of a cubic Bézier that approximates a quarter of a circle.
constexpr double KAPPA = 0.5522847498307936;

// Used by the public calls to refuse NaN and infinities, as a single one would spread into the
// bounds of the whole drawing.
bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void setRgba(cairo_t* cr, std::uint32_t rgb, double alpha) {
    // The colour is 0xRRGGBB, so 0xFF8000 gives 1, about 0.5 and 0; bits above the lowest 24 are
    // ignored.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          std::clamp(alpha, 0.0, 1.0));
}

// A 1 × 1 surface whose context answers in_fill / in_stroke questions for hit tests.
cairo_t* scratchContext() {
    // Made on the first call and kept for the life of the process. The context is shared by all
    // hit tests, so each has to set its own matrix, fill rule and path.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

}  // namespace

// Turns the command list into items: the state machine of fills, line styles and the pen.
struct Graphics::Compiled {
    explicit Compiled(std::vector<Item>& items) : out(items) {}

    std::vector<Item>& out;
    bool fillActive = false;
    // The fill being built. Its path grows until endFill moves it out, while the same segments are
    // gathered separately in stroke if a line style is on.
    Item fill;
    std::vector<Item> sectionStrokes;  // strokes made inside a fill, drawn above that fill
    bool lineOn = false;
    double thickness = 0;
    std::uint32_t lineColor = 0;
    double lineAlpha = 1;
    std::vector<Segment> stroke;
    // Starts at the origin, so a line drawn before any move begins at (0, 0).
    double penX = 0, penY = 0;

    // A path made only of moves leaves no mark, so neither a fill nor a stroke is made from it.
    static bool draws(const std::vector<Segment>& path) {
        return std::any_of(path.begin(), path.end(),
                           [](const Segment& s) { return s.kind != Segment::MOVE; });
    }
    static Rect boundsOf(const std::vector<Segment>& path) {
        double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
        for (const Segment& s : path) {
            // A curve counts both control points and its end. It stays within the hull of its
            // points, so the box may be too large but not too small: a curve that reaches y 50
            // with control points at 66.7 gets a box of 66.7.
            int points = s.kind == Segment::CURVE ? 3 : s.kind == Segment::CLOSE ? 0 : 1;
            for (int i = 0; i < points; ++i) {
                l = std::min(l, s.p[2 * i]);
                r = std::max(r, s.p[2 * i]);
                t = std::min(t, s.p[2 * i + 1]);
                b = std::max(b, s.p[2 * i + 1]);
            }
        }
        // Without any points the limits keep their infinite start values, which would make a
        // meaningless rectangle.
        if (l > r)
            return {};
        return {l, t, r - l, b - t};
    }

    void flushStroke() {
        // The item takes the style in force now, so this has to run before a style changes. With
        // no line on, or nothing but moves gathered, the path is dropped.
        if (lineOn && draws(stroke)) {
            Item item;
            item.path = std::move(stroke);
            item.stroked = true;
            item.thickness = thickness;
            item.lineColor = lineColor;
            item.lineAlpha = lineAlpha;
            item.pathBounds = boundsOf(item.path);
            (fillActive ? sectionStrokes : out).push_back(std::move(item));
        }
        stroke.clear();
    }
    void endFill() {
        if (!fillActive)
            return;
        // Has to come while fillActive is still true, so that the last outline joins
        // sectionStrokes and lands above the fill and not below it.
        flushStroke();
        if (draws(fill.path)) {
            fill.pathBounds = boundsOf(fill.path);
            fill.curved = std::any_of(fill.path.begin(), fill.path.end(),
                                      [](const Segment& s) { return s.kind == Segment::CURVE; });
            out.push_back(std::move(fill));
        }
        // The strokes are emitted even if the fill itself had no path worth drawing.
        for (Item& item : sectionStrokes)
            out.push_back(std::move(item));
        sectionStrokes.clear();
        fill = Item{};
        fillActive = false;
    }
    // Appends to the fill path and the stroke path, each started at the pen when empty.
    void add(const Segment& segment) {
        // Does not move the pen. Callers do that afterwards, because the implied start has to be
        // the old position: with the pen at (10, 10), a first line to (20, 10) is stored as a move
        // to (10, 10) and the line.
        if (fillActive) {
            if (fill.path.empty() && segment.kind != Segment::MOVE)
                fill.path.push_back({Segment::MOVE, {penX, penY}});
            fill.path.push_back(segment);
        }
        if (lineOn) {
            if (stroke.empty() && segment.kind != Segment::MOVE)
                stroke.push_back({Segment::MOVE, {penX, penY}});
            stroke.push_back(segment);
        }
    }
    void addShape(const std::vector<Segment>& shape) {
        for (const Segment& s : shape)
            add(s);
        // The pen goes to the shape's first point, which is also where cairo stands after closing
        // the path, so a following line starts at the same place in both. The shape must not be
        // empty.
        penX = shape.front().p[0];
        penY = shape.front().p[1];
    }

    // isOpaqueRect recognises exactly this sequence of five segments; a change here has to be
    // matched there.
    static std::vector<Segment> rect(double x, double y, double w, double h) {
        return {{Segment::MOVE, {x, y}},
                {Segment::LINE, {x + w, y}},
                {Segment::LINE, {x + w, y + h}},
                {Segment::LINE, {x, y + h}},
                {Segment::CLOSE, {}}};
    }
    static std::vector<Segment> roundRect(double x, double y, double w, double h, double rx, double ry) {
        // Limits each radius to half the side so that opposite corners meet but do not overlap:
        // width 20 with radius 15 gives 10.
        rx = std::min(rx, w / 2);
        ry = std::min(ry, h / 2);
        if (rx <= 0 || ry <= 0)
            return rect(x, y, w, h);
        double kx = rx * KAPPA, ky = ry * KAPPA, r = x + w, b = y + h;
        // Runs from the top edge through the right, bottom and left sides, with a straight line
        // and a quarter curve in turn. Each control point lies KAPPA times the radius from its end
        // of the curve, towards the corner.
        return {{Segment::MOVE, {x + rx, y}},
                {Segment::LINE, {r - rx, y}},
                {Segment::CURVE, {r - rx + kx, y, r, y + ry - ky, r, y + ry}},
                {Segment::LINE, {r, b - ry}},
                {Segment::CURVE, {r, b - ry + ky, r - rx + kx, b, r - rx, b}},
                {Segment::LINE, {x + rx, b}},
                {Segment::CURVE, {x + rx - kx, b, x, b - ry + ky, x, b - ry}},
                {Segment::LINE, {x, y + ry}},
                {Segment::CURVE, {x, y + ry - ky, x + rx - kx, y, x + rx, y}},
                {Segment::CLOSE, {}}};
    }
    static std::vector<Segment> ellipse(double x, double y, double w, double h) {
        // Four quarter curves starting from the rightmost point. A width of 100 gives a radius of
        // 50 and a control distance of about 27.6; as the control points stay within the ellipse's
        // box, boundsOf is exact here.
        double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * KAPPA, ky = ry * KAPPA;
        return {{Segment::MOVE, {cx + rx, cy}},
                {Segment::CURVE, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}},
                {Segment::CURVE, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}},
                {Segment::CURVE, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}},
                {Segment::CURVE, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}},
                {Segment::CLOSE, {}}};
    }

    void run(const std::vector<Command>& commands) {
        for (const Command& c : commands) {
            const double* v = c.v;
            switch (c.op) {
                case Op::LINE_STYLE:
                    // The line gathered so far belongs to the old style and has to be emitted
                    // before the fields change.
                    flushStroke();
                    // Negative turns the line off, while 0 is kept as a hairline.
                    lineOn = v[0] >= 0;
                    thickness = v[0];
                    lineColor = c.color;
                    lineAlpha = v[1];
                    break;
                case Op::BEGIN_FILL:
                case Op::BEGIN_GRADIENT:
                    // A new fill closes the one before it. The flush that follows catches a line
                    // drawn outside any fill; as fillActive is false by then, it goes straight to
                    // the output and lies below the new fill.
                    endFill();
                    flushStroke();
                    fillActive = true;
                    fill.filled = true;
                    fill.gradient = c.op == Op::BEGIN_GRADIENT;
                    fill.color = c.color;
                    fill.color2 = c.color2;
                    fill.alpha = v[0];
                    fill.alpha2 = v[1];
                    fill.angle = v[2];
                    break;
                case Op::END_FILL:
                    endFill();
                    break;
                case Op::MOVE:
                    // Inside a fill this starts another subpath of the same item, so shapes that
                    // overlap there cut holes under the even-odd rule.
                    add({Segment::MOVE, {v[0], v[1]}});
                    penX = v[0];
                    penY = v[1];
                    break;
                case Op::LINE:
                    add({Segment::LINE, {v[0], v[1]}});
                    penX = v[0];
                    penY = v[1];
                    break;
                case Op::CURVE: {
                    // A quadratic curve from the pen, written as the equivalent cubic.
                    double c1x = penX + 2.0 / 3 * (v[0] - penX), c1y = penY + 2.0 / 3 * (v[1] - penY);
                    // Each control point lies two thirds of the way from its end to the
                    // quadratic's control: from 0 over 30 to 60 this gives 20 and 40.
                    double c2x = v[2] + 2.0 / 3 * (v[0] - v[2]), c2y = v[3] + 2.0 / 3 * (v[1] - v[3]);
                    add({Segment::CURVE, {c1x, c1y, c2x, c2y, v[2], v[3]}});
                    penX = v[2];
                    penY = v[3];
                    break;
                }
                case Op::RECT:
                    addShape(rect(v[0], v[1], v[2], v[3]));
                    break;
                case Op::ROUND_RECT:
                    // The command holds the full size of the corner ellipse, and roundRect wants
                    // radii.
                    addShape(roundRect(v[0], v[1], v[2], v[3], v[4] / 2, v[5] / 2));
                    break;
                case Op::CIRCLE:
                    // A circle is an ellipse in its box: centre (50, 50) with radius 20 becomes a
                    // box at (30, 30) of size 40.
                    addShape(ellipse(v[0] - v[2], v[1] - v[2], 2 * v[2], 2 * v[2]));
                    break;
                case Op::ELLIPSE:
                    addShape(ellipse(v[0], v[1], v[2], v[3]));
                    break;
            }
        }
        // A fill left open is closed here, first and with its strokes; the flush then emits a line
        // drawn after or without a fill.
        endFill();
        flushStroke();
    }
};

void Graphics::record(const Command& command) {
    _commands.push_back(command);
    _itemsValid = false;
    // Coverage is looked up by an item's index, and after a change the same index may mean another
    // shape.
    _coverage.clear();
    _boundsValid = false;
    if (_owner)
        _owner->invalidate();
}

void Graphics::clear() {
    // Clearing an empty drawing does not trouble the owner. Otherwise pen and line style go too,
    // as they exist only in the commands.
    if (_commands.empty())
        return;
    _commands.clear();
    _itemsValid = false;
    _coverage.clear();
    _boundsValid = false;
    if (_owner)
        _owner->invalidate();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    if (!finite({thickness, alpha}))
        return;
    // Any negative thickness is stored as -1, which run reads as no line.
    Command c{Op::LINE_STYLE, {thickness < 0 ? -1 : thickness, std::clamp(alpha, 0.0, 1.0)}};
    c.color = color & 0xFFFFFF;
    record(c);
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    if (!finite({alpha}))
        return;
    // The second alpha and the angle only fill the slots that run copies; they have no effect
    // without a gradient.
    Command c{Op::BEGIN_FILL, {std::clamp(alpha, 0.0, 1.0), 1, 90}};
    c.color = color & 0xFFFFFF;
    record(c);
}

void Graphics::beginGradientFill(std::uint32_t fromColor, double fromAlpha, std::uint32_t toColor,
                                 double toAlpha, double angleDeg) {
    if (!finite({fromAlpha, toAlpha, angleDeg}))
        return;
    Command c{Op::BEGIN_GRADIENT, {std::clamp(fromAlpha, 0.0, 1.0), std::clamp(toAlpha, 0.0, 1.0), angleDeg}};
    c.color = fromColor & 0xFFFFFF;
    c.color2 = toColor & 0xFFFFFF;
    record(c);
}

void Graphics::endFill() {
    record({Op::END_FILL});
}

void Graphics::moveTo(double x, double y) {
    if (finite({x, y}))
        record({Op::MOVE, {x, y}});
}

void Graphics::lineTo(double x, double y) {
    if (finite({x, y}))
        record({Op::LINE, {x, y}});
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    if (finite({controlX, controlY, anchorX, anchorY}))
        record({Op::CURVE, {controlX, controlY, anchorX, anchorY}});
}

namespace {
// Negative sizes draw the same box from its other corner.
void normalise(double& x, double& y, double& w, double& h) {
    // A box at x 50 with width -20 becomes one at x 30 with width 20. The path builders count on
    // this: roundRect, for one, would lose its corners when limiting the radius to half of a
    // negative side.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
}
}  // namespace

void Graphics::drawRect(double x, double y, double width, double height) {
    // A box without width or height is not recorded at all, so it leaves no outline either.
    if (!finite({x, y, width, height}) || width == 0 || height == 0)
        return;
    normalise(x, y, width, height);
    record({Op::RECT, {x, y, width, height}});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    // A negative height means the same as the width. A NaN fails this comparison and is refused by
    // the check that follows.
    if (ellipseHeight < 0)
        ellipseHeight = ellipseWidth;
    if (!finite({x, y, width, height, ellipseWidth, ellipseHeight}) || width == 0 || height == 0)
        return;
    normalise(x, y, width, height);
    record(
        {Op::ROUND_RECT, {x, y, width, height, std::max(0.0, ellipseWidth), std::max(0.0, ellipseHeight)}});
}

void Graphics::drawCircle(double x, double y, double radius) {
    // A negative radius is refused and not mirrored, unlike the negative sizes of the other
    // shapes.
    if (!finite({x, y, radius}) || radius <= 0)
        return;
    record({Op::CIRCLE, {x, y, radius}});
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    if (!finite({x, y, width, height}) || width == 0 || height == 0)
        return;
    normalise(x, y, width, height);
    record({Op::ELLIPSE, {x, y, width, height}});
}

const std::vector<Graphics::Item>& Graphics::items() const {
    // Built on demand and kept until the next change. The next rebuild clears the same vector, so
    // a reference from here must not be held across a drawing call.
    if (!_itemsValid) {
        _items.clear();
        Compiled{_items}.run(_commands);
        _itemsValid = true;
    }
    return _items;
}

bool Graphics::isSinglePaint() const {
    const auto& all = items();
    // run makes an item either filled or stroked, so a filled shape with an outline counts as two
    // and gives false.
    return all.empty() || (all.size() == 1 && !(all[0].filled && all[0].stroked));
}

bool Graphics::paintsNothing() const {
    for (const Item& item : items()) {
        if (paints(item))
            return false;
    }
    return true;
}

bool Graphics::isOpaqueRect(Rect& area) const {
    const auto& all = items();
    if (all.size() != 1)
        return false;
    const Item& item = all[0];
    // Looks only at the fill's own alpha; the alpha the object is drawn with is for the caller to
    // consider. The area is written only when the answer is true.
    if (!item.filled || item.gradient || item.stroked || item.alpha < 1 || item.path.size() != 5)
        return false;
    const auto& p = item.path;
    bool shape = p[0].kind == Segment::MOVE && p[1].kind == Segment::LINE && p[2].kind == Segment::LINE &&
                 p[3].kind == Segment::LINE && p[4].kind == Segment::CLOSE;
    // Axis-aligned: each corner shares one coordinate with the one before it.
    for (int i = 0; shape && i < 4; ++i) {
        const Segment& a = p[i];
        const Segment& b = p[(i + 1) % 4];
        shape = a.p[0] == b.p[0] || a.p[1] == b.p[1];
    }
    if (!shape)
        return false;
    area = item.pathBounds;
    return true;
}

bool Graphics::paints(const Item& item) {
    // A gradient that starts fully transparent still paints if its other end does not.
    bool fill = item.filled && (item.alpha > 0 || (item.gradient && item.alpha2 > 0));
    return fill || (item.stroked && item.lineAlpha > 0);
}

Rect Graphics::itemBounds(const Item& item) {
    Rect b = item.pathBounds;
    if (item.stroked) {
        // A hairline is one device pixel; one unit is a safe margin at any scale >= 1.
        double half = item.thickness > 0 ? item.thickness / 2 : 1;
        // The line reaches half its thickness beyond the path, and round caps and joins reach no
        // further. A thickness of 4 adds 2 on each side.
        b = {b.x - half, b.y - half, b.width + 2 * half, b.height + 2 * half};
    }
    return b;
}

void Graphics::paintedAreas(std::vector<Rect>& out) const {
    for (const Item& item : items()) {
        // Leaves out fully transparent items, which bounds() includes.
        if (paints(item))
            out.push_back(itemBounds(item));
    }
}

Rect Graphics::bounds() const {
    if (!_boundsValid) {
        Rect r;
        // Transparent items count here because hitTest uses these bounds to reject points early
        // and does not look at alpha; without them an invisible fill could not be hit.
        for (const Item& item : items())
            r = r.united(itemBounds(item));
        _bounds = r;
        _boundsValid = true;
    }
    return _bounds;
}

void Graphics::appendPath(void* cairo, const std::vector<Segment>& path) {
    // The pointer has to be a cairo_t. Segments are added to its current path, so the caller
    // starts a new path first.
    auto* cr = static_cast<cairo_t*>(cairo);
    for (const Segment& s : path) {
        switch (s.kind) {
            case Segment::MOVE:
                cairo_move_to(cr, s.p[0], s.p[1]);
                break;
            case Segment::LINE:
                cairo_line_to(cr, s.p[0], s.p[1]);
                break;
            case Segment::CURVE:
                cairo_curve_to(cr, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5]);
                break;
            case Segment::CLOSE:
                cairo_close_path(cr);
                break;
        }
    }
}

bool Graphics::hitTest(Point p, bool strokes) const {
    // A cheap test that spares most points the path work; the bounds already include the line
    // widths.
    if (!p.isFinite() || !bounds().contains(p))
        return false;
    cairo_t* cr = scratchContext();
    // With no transform, the point and the path are in the same coordinates, those of the drawing
    // itself.
    cairo_identity_matrix(cr);
    // Has to match draw, or a point in a hole that shows nothing would count as a hit.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const Item& item : items()) {
        cairo_new_path(cr);
        appendPath(cr, item.path);
        if (item.filled && cairo_in_fill(cr, p.x, p.y))
            return true;
        if (strokes && item.stroked) {
            // A hairline has no width of its own in these units, so it is tested as one unit wide.
            cairo_set_line_width(cr, item.thickness > 0 ? item.thickness : 1);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (cairo_in_stroke(cr, p.x, p.y))
                return true;
        }
    }
    cairo_new_path(cr);
    return false;
}

void Graphics::draw(RenderContext& context) const {
    auto* cr = static_cast<cairo_t*>(context.cairo());
    double alpha = context.alpha();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const auto& all = items();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Item& item = all[i];
        cairo_new_path(cr);
        appendPath(cr, item.path);
        // Only plain fills with curves take the cached way, and only if the context gives a frame
        // other than 0.
        if (item.filled && !item.gradient && !item.stroked && item.curved && context.coverageFrame() != 0) {
            // The colour is set first, since the coverage gets no colour argument and can only
            // take it from the context. If it declines, the path is still in place for the
            // ordinary fill below.
            setRgba(cr, item.color, item.alpha * alpha);
            if (_coverage.fill(cr, i, context.coverageFrame()))
                continue;
        }
        if (item.filled) {
            cairo_pattern_t* gradient = nullptr;
            if (item.gradient) {
                // From one side of the path's box to the other along the angle, through its centre.
                const Rect& b = item.pathBounds;
                double rad = item.angle * M_PI / 180, dx = std::cos(rad), dy = std::sin(rad);
                // Half the box's extent along the gradient's direction. For a box of 100 by 50,
                // angle 0 gives 50, from left to right, and angle 90 gives 25, from top to bottom.
                double half = (b.width * std::abs(dx) + b.height * std::abs(dy)) / 2;
                double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
                gradient = cairo_pattern_create_linear(cx - dx * half, cy - dy * half, cx + dx * half,
                                                       cy + dy * half);
                auto stop = [&](double offset, std::uint32_t rgb, double a) {
                    // The context's alpha is multiplied into both stops, because a gradient source
                    // does not pass through setRgba.
                    cairo_pattern_add_color_stop_rgba(gradient, offset, ((rgb >> 16) & 0xFF) / 255.0,
                                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                                                      a * alpha);
                };
                stop(0, item.color, item.alpha);
                stop(1, item.color2, item.alpha2);
                cairo_set_source(cr, gradient);
            } else {
                setRgba(cr, item.color, item.alpha * alpha);
            }
            // cairo_fill consumes the path, so it is kept when the same item also has to be
            // stroked.
            if (item.stroked)
                cairo_fill_preserve(cr);
            else
                cairo_fill(cr);
            // Gives up only this method's reference; the context holds its own while the gradient
            // is its source.
            if (gradient)
                cairo_pattern_destroy(gradient);
        }
        if (item.stroked) {
            double width = item.thickness;
            if (width <= 0) {
                double dx = 1, dy = 0;
                // Turns one device pixel into drawing units, so a hairline stays one pixel wide:
                // at scale 2 the width becomes 0.5. The length is taken from both parts because a
                // rotation spreads it over x and y.
                cairo_device_to_user_distance(cr, &dx, &dy);
                width = std::hypot(dx, dy);
            }
            cairo_set_line_width(cr, width);
            // The same caps and joins as in hitTest, so that what is seen and what is hit agree.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setRgba(cr, item.lineColor, item.lineAlpha * alpha);
            cairo_stroke(cr);
        }
    }
    // Leaves no path behind for whoever draws next on this context.
    cairo_new_path(cr);
}

}  // namespace platform
