#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/DamageRegion.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Shape.h"
#include "platform/render/Painter.h"

namespace platform {

Renderer::Renderer(int designWidth, int designHeight, double scale)
    : _designWidth(designWidth), _designHeight(designHeight), _scaleX(scale), _scaleY(scale) {
    // resize() reports failure only by leaving _frame empty, which is what the fallbacks test.
    resize(designWidth, designHeight, scale, scale);
    // A frame always exists: a bad scale falls back to 1, a bad size to one pixel.
    if (!_frame)
        resize(designWidth, designHeight, 1, 1);
    if (!_frame)
        resize(1, 1, 1, 1);
}

Renderer::~Renderer() {
    if (_cairo)
        cairo_destroy(static_cast<cairo_t*>(_cairo));
}

void Renderer::resize(int designWidth, int designHeight, double scaleX, double scaleY) {
    resize(designWidth, designHeight, scaleX, scaleY, Target{});
}

void Renderer::resize(int designWidth, int designHeight, double scaleX, double scaleY, const Target& target) {
    bool inTarget = false;
    std::shared_ptr<BitmapData> frame =
        makeFrame(designWidth, designHeight, scaleX, scaleY, target, inTarget);
    if (!frame) {
        // A target's pixels may be gone once this returns: a frame over them is made anew, black,
        // in memory of its own (the full redraw that follows fills it).
        if (_inTarget)
            adopt(BitmapData::create(_frame->width(), _frame->height(), true, 0xFF000000), false);
        return;
    }
    _designWidth = designWidth;
    _designHeight = designHeight;
    _scaleX = scaleX;
    _scaleY = scaleY;
    adopt(std::move(frame), inTarget);
}

std::shared_ptr<BitmapData> Renderer::makeFrame(int designWidth, int designHeight, double scaleX,
                                                double scaleY, const Target& target, bool& inTarget) {
    inTarget = false;
    if (designWidth <= 0 || designHeight <= 0 || !(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) ||
        !std::isfinite(scaleY))
        return nullptr;
    // Checked in floating point: a huge scale must not overflow the conversion to pixels.
    double width = std::max(1.0, std::ceil(designWidth * scaleX));
    double height = std::max(1.0, std::ceil(designHeight * scaleY));
    if (width > BitmapData::MAX_SIDE || height > BitmapData::MAX_SIDE)
        return nullptr;
    if (target.pixels && width <= target.width && height <= target.height) {
        // The target starts black, as a frame of its own would; the full redraw comes next.
        if (auto frame = BitmapData::wrap(target.pixels, int(width), int(height), target.stride)) {
            inTarget = true;
            return frame;
        }
    }
    return BitmapData::create(int(width), int(height), true, 0xFF000000);
}

void Renderer::adopt(std::shared_ptr<BitmapData> frame, bool inTarget) {
    if (!frame)
        return;
    _frame = std::move(frame);
    _inTarget = inTarget;
    if (_cairo)
        cairo_destroy(static_cast<cairo_t*>(_cairo));
    _cairo = cairo_create(static_cast<cairo_surface_t*>(_frame->nativeSurface()));
    _fullRedraw = true;
}

int Renderer::pixelWidth() const {
    return _frame ? _frame->width() : 0;
}
int Renderer::pixelHeight() const {
    return _frame ? _frame->height() : 0;
}

Rect Renderer::render(DisplayRoot& root) {
    if (!_frame)
        return {};
    ++_frameNumber;
    DisplayRoot::DamageTake take = root.takeDamageAndMove();
    Rect full{0, 0, double(pixelWidth()), double(pixelHeight())};
    if (_fullRedraw) {
        drawArea(root, full);
        _fullRedraw = false;
        return full;
    }
    std::vector<Rect> areas;
    for (const Rect& area : take.areas)
        areas.push_back(toPixels(area));
    Rect drawn;
    if (take.move)
        drawn = copyMove(root, *take.move, areas);
    DamageRegion region;
    for (const Rect& area : areas)
        region.add(area);
    for (const Rect& area : region.areas()) {
        Rect pixels = area.intersected(full);
        if (pixels.isEmpty())
            continue;
        drawArea(root, pixels);
        drawn = drawn.united(pixels);
    }
    return drawn;
}

Rect Renderer::toPixels(const Rect& area) const {
    if (area.isEmpty() || !area.isFinite())
        return {};
    double l = std::floor(area.x * _scaleX), t = std::floor(area.y * _scaleY);
    double r = std::ceil(area.right() * _scaleX), b = std::ceil(area.bottom() * _scaleY);
    return Rect{l, t, r - l, b - t}.intersected({0, 0, double(pixelWidth()), double(pixelHeight())});
}

namespace {

// The areas (root coordinates) of what is drawn after `object` and meets `region`: the siblings
// that follow it and those of each of its parents, taken apart down to their parts where they
// are containers, so that a long strip under a small marker does not count as covered whole.
void collectAbove(const DisplayObject& object, const Rect& region, std::vector<Rect>& out, int depth) {
    constexpr int MAX_DEPTH = 6;
    constexpr std::size_t MAX_AREAS = 32;
    if (!object.lastDrawnBounds.intersects(region))
        return;
    auto* container = object.asContainer();
    auto* shape = dynamic_cast<const Shape*>(&object);
    if ((!container && !shape) || depth >= MAX_DEPTH || out.size() >= MAX_AREAS || object.mask()) {
        out.push_back(object.lastDrawnBounds);
        return;
    }
    // A drawing's paths one by one: a marker drawn above and below a strip does not cover it.
    std::vector<Rect> paths;
    (container ? container->graphics() : shape->graphics()).paintedAreas(paths);
    const Matrix toRoot = object.concatenatedMatrix();
    for (const Rect& path : paths) {
        Rect area = toRoot.apply(path);
        if (area.intersects(region))
            out.push_back(area);
    }
    if (container) {
        for (const auto& child : container->children())
            collectAbove(*child, region, out, depth + 1);
    }
}

void collectAboveOf(const DisplayObject& object, const Rect& region, std::vector<Rect>& out) {
    for (const DisplayObject* node = &object; node->parent(); node = node->parent()) {
        bool after = false;
        for (const auto& sibling : node->parent()->children()) {
            if (after)
                collectAbove(*sibling, region, out, 0);
            after = after || sibling.get() == node;
        }
    }
}

bool isWhole(double v) {
    return std::abs(v - std::round(v)) < 1e-6;
}

Rect outwardPixels(const Rect& area) {
    double l = std::floor(area.x), t = std::floor(area.y);
    return {l, t, std::ceil(area.right()) - l, std::ceil(area.bottom()) - t};
}

// Whether `branch` draws nothing in `region` (root coordinates) but `background` (a shape, or the
// own drawing of a container).
bool drawsOnlyBackground(const DisplayObject& branch, const DisplayObject* background, const Rect& region,
                         int depth) {
    constexpr int MAX_DEPTH = 16;
    if (!branch.lastDrawnBounds.intersects(region))
        return true;
    auto* container = branch.asContainer();
    if (&branch == background && !container)
        return true;
    if (!container || depth >= MAX_DEPTH || branch.mask() ||
        (&branch != background && !container->graphics().isEmpty()))
        return false;
    for (const auto& child : container->children()) {
        if (!drawsOnlyBackground(*child, background, region, depth + 1))
            return false;
    }
    return true;
}

// Whether all that a frame draws before `object` in `region` (root coordinates) is `background`:
// nothing of the siblings before it and before each of its parents, nor of the parents' own
// drawings, meets the region but the background.
bool onlyBackgroundBelow(const DisplayObject& object, const DisplayObject* background, const Rect& region) {
    for (const DisplayObject* node = &object; node->parent(); node = node->parent()) {
        const DisplayContainer* parent = node->parent();
        std::vector<Rect> paths;
        if (parent != background)
            parent->graphics().paintedAreas(paths);
        const Matrix toRoot = parent->concatenatedMatrix();
        for (const Rect& path : paths) {
            if (toRoot.apply(path).intersects(region))
                return false;
        }
        for (const auto& sibling : parent->children()) {
            if (sibling.get() == node)
                break;
            if (!drawsOnlyBackground(*sibling, background, region, 0))
                return false;
        }
    }
    return true;
}

}  // namespace

Rect Renderer::copyMove(DisplayRoot& root, const DisplayRoot::Move& move, std::vector<Rect>& areas) {
    const Rect changedArea = root.clippedArea(move.before.united(move.now));
    auto object = move.object.lock();
    if (!object || object->root() != &root) {
        areas.push_back(toPixels(changedArea));
        return {};
    }
    // Where the painter places the object then and now (on whole pixels where it can), and so the
    // shift of its pixels.
    const Matrix base = Matrix::scaling(_scaleX, _scaleY);
    const Matrix toRoot = object->concatenatedMatrix();
    auto placedAt = [&](Point origin) {
        Matrix m = toRoot.concat(base);
        m.tx = origin.x * _scaleX;
        m.ty = origin.y * _scaleY;
        return Painter::placedOnPixels(*object, m, base);
    };
    const Matrix toTarget = placedAt(move.placeNow);
    const double vx = toTarget.tx - placedAt(move.placeBefore).tx;
    const double vy = toTarget.ty - placedAt(move.placeBefore).ty;
    Rect opaque;
    // The copy is exact only for a whole-pixel shift of pixels that the object alone decides.
    if (!isWhole(vx) || !isWhole(vy) || !Painter::drawnStraight(*object) ||
        !Painter::firstOpaqueRect(*object, toTarget, opaque)) {
        areas.push_back(toPixels(changedArea));
        return {};
    }
    const Rect full{0, 0, double(pixelWidth()), double(pixelHeight())};
    const double dx = std::round(vx), dy = std::round(vy);
    // Damage has a margin for drawing that strays outside its bounds; an object that draws only on
    // its opaque panel (whose edges are exact) needs none around the pixels it leaves or takes.
    Rect changed = toPixels(changedArea);
    std::vector<Rect> edges;
    Rect panel, panelPixels;
    if (Painter::firstOpaqueRect(*object, toRoot, panel, false) &&
        Painter::firstOpaqueRect(*object, toTarget, panelPixels, false)) {
        Rect before = panel.translated(-move.shift.x, -move.shift.y);
        auto inside = [](const Rect& r, const Rect& p) {
            return r.x >= p.x && r.y >= p.y && r.right() <= p.right() && r.bottom() <= p.bottom();
        };
        if (inside(move.now, panel) && inside(move.before, before)) {
            changed = outwardPixels(panelPixels.united(panelPixels.translated(-vx, -vy))).intersected(full);
            edges = movingEdges(root, *object, outwardPixels(panelPixels), opaque, dx, dy);
        }
    }
    // Copied to: pixels the object covers now that it covered before, from within the frame; then
    // the edges that move with it.
    std::vector<Rect> moved{opaque.intersected(full).intersected(full.translated(dx, dy))};
    if (moved.front().isEmpty()) {
        areas.push_back(changed);
        return {};
    }
    moved.insert(moved.end(), edges.begin(), edges.end());
    // The edges are taken aside first: the panel's copy may write where they come from.
    std::vector<std::shared_ptr<BitmapData>> kept;
    for (std::size_t i = 1; i < moved.size(); ++i) {
        kept.push_back(BitmapData::create(int(moved[i].width), int(moved[i].height), true, 0));
        if (kept.back())
            kept.back()->copyPixels(*_frame, moved[i].translated(-dx, -dy), {0, 0});
    }
    _frame->copyPixels(*_frame, moved.front().translated(-dx, -dy), {moved.front().x, moved.front().y});
    Rect copied;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (i > 0 && kept[i - 1])
            _frame->copyPixels(*kept[i - 1], kept[i - 1]->rect(), {moved[i].x, moved[i].y});
        else if (i > 0)
            continue;
        copied = copied.united(moved[i]);
    }
    std::vector<Rect> extra{changed};
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (i > 0 && !kept[i - 1])
            continue;
        std::vector<Rect> left;
        for (const Rect& piece : extra)
            piece.subtract(moved[i], left);
        extra = std::move(left);
    }
    // Pixels copied from an area that is drawn again were stale, and so are those of anything drawn
    // above the object: each is drawn again where it went, and where it is.
    auto redrawCarried = [&](const Rect& area) {
        for (const Rect& to : moved) {
            Rect source = area.intersected(to.translated(-dx, -dy));
            if (!source.isEmpty())
                extra.push_back(source.translated(dx, dy));
        }
    };
    for (const Rect& area : areas)
        redrawCarried(area);
    std::vector<Rect> above;
    collectAboveOf(*object, root.clippedArea(move.before.united(move.now)), above);
    for (const Rect& area : above) {
        Rect pixels = toPixels(root.clippedArea(area));
        redrawCarried(pixels);
        for (const Rect& to : moved)
            extra.push_back(pixels.intersected(to));
    }
    areas.insert(areas.end(), extra.begin(), extra.end());
    return copied;
}

std::vector<Rect> Renderer::movingEdges(DisplayRoot& root, const DisplayObject& object, const Rect& outward,
                                        const Rect& inner, double dx, double dy) const {
    std::vector<Rect> moving;
    const DisplayObject* background = nullptr;
    Rect covered;
    if (!Painter::firstOpaqueRect(root, root.localMatrix().concat(Matrix::scaling(_scaleX, _scaleY)), covered,
                                  true, &background))
        return moving;
    // Pixels whose place now and then lie on the background, within the frame.
    const Rect full{0, 0, double(pixelWidth()), double(pixelHeight())};
    const Rect plain = covered.intersected(full).intersected(covered.translated(dx, dy));
    std::vector<Rect> edges;
    outward.subtract(inner, edges);
    auto toRoot = [&](const Rect& pixels) {
        return Rect{pixels.x / _scaleX, pixels.y / _scaleY, pixels.width / _scaleX, pixels.height / _scaleY};
    };
    for (const Rect& edge : edges) {
        const Rect to = edge.intersected(plain);
        if (!to.isEmpty() && onlyBackgroundBelow(object, background, toRoot(to)) &&
            onlyBackgroundBelow(object, background, toRoot(to.translated(-dx, -dy))))
            moving.push_back(to);
    }
    return moving;
}

void Renderer::renderAll(DisplayRoot& root) {
    _fullRedraw = true;
    render(root);
}

void Renderer::drawArea(DisplayRoot& root, const Rect& pixels) {
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_save(cr);
    cairo_rectangle(cr, pixels.x, pixels.y, pixels.width, pixels.height);
    cairo_clip(cr);
    Painter::Options options;
    options.base = Matrix::scaling(_scaleX, _scaleY);
    // Screens start with a full-size background; clearing below it would touch every pixel twice.
    if (!Painter::coversOpaque(root, root.localMatrix().concat(options.base), pixels)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        std::uint32_t c = _background;
        cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              (c >> 24) / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    options.deviceScale = std::min(_scaleX, _scaleY);
    options.occlusion = true;
    options.frame = _frameNumber;
    options.keepCoverage = true;
    options.cull = {pixels.x / _scaleX, pixels.y / _scaleY, pixels.width / _scaleX, pixels.height / _scaleY};
    // A full redraw walks everything, so that it never depends on the records of what was drawn.
    options.cullByRecord = pixels.width < pixelWidth() || pixels.height < pixelHeight();
    Painter(cr, options).paint(root, root.localMatrix());
    cairo_restore(cr);
    _frame->markDirty();
}

}  // namespace platform
