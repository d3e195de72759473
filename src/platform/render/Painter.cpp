#include "platform/render/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapCache.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/Shape.h"
#include "platform/render/RenderContext.h"

namespace platform {

namespace {

// A zero determinant flattens the content to a line or a point. Cairo goes into a lasting error
// state when given such a matrix, so one object scaled to 0 would stop everything drawn after it.
bool drawable(const Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    return det != 0 && std::isfinite(det) && std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Clips to a rectangle given in target pixels, widened to whole pixels.
void clipToDevice(cairo_t* cr, const Rect& device) {
    // With the identity matrix the rectangle is read as pixels: 10.3 to 20.6 becomes 10 to 21. The
    // matrix and the clip stay in force, so the caller must have saved the state.
    cairo_identity_matrix(cr);
    double l = std::floor(device.x), t = std::floor(device.y);
    cairo_rectangle(cr, l, t, std::ceil(device.right()) - l, std::ceil(device.bottom()) - t);
    cairo_clip(cr);
}

// For an object and its children: the offset that placing it on whole pixels adds to where they are
// drawn against their records (which are made without it), taken off again at the end of the scope.
class RecordShift {
public:
    RecordShift(Point& shift, const Matrix& placed, const Matrix& given) : _shift(shift), _was(shift) {
        _shift = {_was.x + placed.tx - given.tx, _was.y + placed.ty - given.ty};
    }
    ~RecordShift() { _shift = _was; }
    RecordShift(const RecordShift&) = delete;
    RecordShift& operator=(const RecordShift&) = delete;

private:
    Point& _shift;
    Point _was;
};

}  // namespace

Painter::Painter(void* cairo, const Options& options) : _cairo(cairo), _options(options) {}

void Painter::paint(const DisplayObject& object, const Matrix& transform) {
    _root = &object;
    _occluders.clear();
    if (_options.occlusion)
        collectOccluders(object, transform, 0);
    clipOutOccluders();
    if (!_options.ignoreOwnLook)
        node(object, transform, 1.0);
    else if (object.mask())
        drawMasked(object, transform, 1.0);
    else
        drawSelfAndChildren(object, transform, 1.0);
    if (_occluderClip)
        cairo_restore(static_cast<cairo_t*>(_cairo));
    _occluderClip = false;
}

bool Painter::coversOpaque(const DisplayObject& root, const Matrix& toTarget, const Rect& pixels) {
    Rect covered;
    return firstOpaqueRect(root, toTarget, covered) && covered.x <= pixels.x && covered.y <= pixels.y &&
           covered.right() >= pixels.right() && covered.bottom() >= pixels.bottom();
}

Matrix Painter::placedOnPixels(const DisplayObject& object, const Matrix& toTarget, const Matrix& base) {
    if (!object.movesByCopy() || base.b != 0 || base.c != 0 || !(base.a >= 0.5) || !(base.d >= 0.5) ||
        !std::isfinite(toTarget.tx) || !std::isfinite(toTarget.ty))
        return toTarget;
    Matrix m = toTarget;
    m.tx = std::round(m.tx);
    m.ty = std::round(m.ty);
    return m;
}

Matrix Painter::placed(const DisplayObject& object, const Matrix& toSpace) const {
    if (!object.movesByCopy())
        return toSpace;
    const Matrix& base = _options.base;
    Matrix device = toSpace.concat(base);
    Matrix onPixels = placedOnPixels(object, device, base);
    Matrix m = toSpace;
    m.tx += (onPixels.tx - device.tx) / base.a;
    m.ty += (onPixels.ty - device.ty) / base.d;
    return m;
}

bool Painter::drawnStraight(const DisplayObject& object) {
    for (const DisplayObject* node = &object; node; node = node->parent()) {
        if (!node->visible() || node->alpha() < 1 || node->mask() || node->maskOwner() || node->bitmapCache())
            return false;
    }
    return true;
}

bool Painter::firstOpaqueRect(const DisplayObject& root, const Matrix& toTarget, Rect& pixels, bool whole,
                              const DisplayObject** drawer) {
    const DisplayObject* object = &root;
    Matrix m = toTarget;
    // Down through plain containers to the first object drawn: a shape, or a container's own
    // drawing, which comes before its children.
    for (int depth = 0; depth < 16; ++depth) {
        if (!object->visible() || object->alpha() < 1 || object->mask())
            return false;
        auto* shape = dynamic_cast<const Shape*>(object);
        auto* container = shape ? nullptr : object->asContainer();
        const Graphics* drawing = shape                                           ? &shape->graphics()
                                  : container && !container->graphics().isEmpty() ? &container->graphics()
                                                                                  : nullptr;
        if (drawing) {
            Rect area;
            if (m.b != 0 || m.c != 0 || !drawing->isOpaqueRect(area))
                return false;
            Rect covered = m.apply(area);
            if (drawer)
                *drawer = object;
            if (!whole) {
                pixels = covered;
                return !covered.isEmpty();
            }
            // Edge pixels are antialiased; only the inner ones are covered whole.
            double l = std::ceil(covered.x), t = std::ceil(covered.y);
            pixels = {l, t, std::floor(covered.right()) - l, std::floor(covered.bottom()) - t};
            return !pixels.isEmpty();
        }
        if (!container || container->children().empty())
            return false;
        object = container->children().front().get();
        // One placed on whole pixels below the first is not where this transform puts it.
        if (object->movesByCopy())
            return false;
        m = object->localMatrix().concat(m);
    }
    return false;
}

void Painter::collectOccluders(const DisplayObject& object, const Matrix& given, int depth) {
    const Matrix toSpace = placed(object, given);
    const RecordShift shift(_recordShift, toSpace, given);
    // Only what the walk below draws straight into the target, unchanged: a group, a mask or a kept
    // picture would change what reaches the pixels.
    constexpr int MAX_DEPTH = 64;
    if (depth > MAX_DEPTH || !object.visible() || object.alpha() < 1 || object.mask() || isMask(&object) ||
        object.bitmapCache())
        return;
    if (depth > 0 && culledByRecord(object))
        return;
    if (auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            collectOccluders(*child, child->localMatrix().concat(toSpace), depth + 1);
        return;
    }
    if (auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
        const auto& data = bitmap->bitmapData();
        Matrix m = toSpace.concat(_options.base);
        if (!data || data->transparent() || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) || !drawable(m))
            return;
        // The pixels the image's rectangle covers whole; its edges are antialiased.
        Rect area = m.apply(bitmap->contentBounds());
        double l = std::ceil(area.x), t = std::ceil(area.y);
        Rect inner{l, t, std::floor(area.right()) - l, std::floor(area.bottom()) - t};
        // Small images hide little; a short list keeps the test per drawn object cheap.
        constexpr double MIN_SIDE = 32;
        if (inner.width >= MIN_SIDE && inner.height >= MIN_SIDE)
            _occluders.push_back({&object, inner});
    }
}

void Painter::passOccluder(const DisplayObject& object) {
    // Occluders are met in the order they were found; those before one that is met were passed
    // (or not drawn at all).
    for (auto it = _occluders.begin(); it != _occluders.end(); ++it) {
        if (it->object == &object) {
            _occluders.erase(_occluders.begin(), it + 1);
            clipOutOccluders();
            return;
        }
    }
}

void Painter::clipOutOccluders() {
    auto* cr = static_cast<cairo_t*>(_cairo);
    if (_occluderClip)
        cairo_restore(cr);
    _occluderClip = false;
    // Only in a damaged area: a full redraw stays the reference picture, drawn without it.
    if (_occluders.empty() || !_options.cullByRecord || _options.cull.isEmpty())
        return;
    Rect device = _options.base.apply(_options.cull);
    double l = std::floor(device.x), t = std::floor(device.y);
    const Rect area{l, t, std::ceil(device.right()) - l, std::ceil(device.bottom()) - t};
    std::vector<Rect> visible{area};
    for (const Occluder& occluder : _occluders) {
        std::vector<Rect> next;
        for (const Rect& piece : visible)
            piece.subtract(occluder.device, next);
        visible = std::move(next);
    }
    // One rectangle around what stays visible: a clip of several rectangles would take cairo's
    // slower path through a mask, which also rounds blended edges differently.
    Rect shown;
    for (const Rect& piece : visible)
        shown = shown.united(piece);
    if (shown == area)
        return;
    cairo_save(cr);
    _occluderClip = true;
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, shown.x, shown.y, shown.width, shown.height);
    cairo_clip(cr);
}

bool Painter::occluded(const Rect& area) const {
    if (_occluders.empty())
        return false;
    Rect device = _options.base.apply(area);
    if (!_options.cull.isEmpty())
        device = device.intersected(_options.base.apply(_options.cull));
    if (device.isEmpty())
        return false;
    for (const Occluder& occluder : _occluders) {
        const Rect& o = occluder.device;
        if (device.x >= o.x && device.y >= o.y && device.right() <= o.right() &&
            device.bottom() <= o.bottom())
            return true;
    }
    return false;
}

bool Painter::culledByRecord(const DisplayObject& object) const {
    // A picture of an object (an empty cull area) is drawn in its own space, where records do not
    // apply.
    if (!_options.cullByRecord || _maskDepth != 0 || _options.cull.isEmpty())
        return false;
    // Below an object placed on whole pixels, records are off by the placement's shift.
    return !object.lastDrawnBounds.translated(_recordShift.x, _recordShift.y).intersects(_options.cull);
}

bool Painter::isMask(const DisplayObject* object) const {
    // A mask serves only the object it masks; it is left out where that object is drawn too.
    const DisplayObject* owner = object->maskOwner();
    if (!owner)
        return false;
    for (const DisplayObject* node = owner; node; node = node->parent()) {
        if (node == _root)
            return true;
    }
    return false;
}

bool Painter::canFoldAlpha(const DisplayObject& object) const {
    if (object.mask())
        return false;
    if (auto* shape = dynamic_cast<const Shape*>(&object))
        return shape->graphics().isSinglePaint();
    if (dynamic_cast<const Bitmap*>(&object))
        return true;
    if (auto* container = object.asContainer()) {
        if (!container->graphics().isEmpty())
            return false;
        const DisplayObject* only = nullptr;
        for (const auto& child : container->children()) {
            if (!child->visible() || child->alpha() <= 0 || isMask(child.get()))
                continue;
            if (only)
                return false;
            only = child.get();
        }
        return !only || canFoldAlpha(*only);
    }
    return false;
}

void Painter::setMatrix(const Matrix& toSpace) {
    Matrix m = toSpace.concat(_options.base);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(static_cast<cairo_t*>(_cairo), &cm);
}

void Painter::node(const DisplayObject& object, const Matrix& given, double alpha) {
    if (!object.visible() || object.alpha() <= 0 || isMask(&object))
        return;
    const Matrix toSpace = placed(object, given);
    const RecordShift shift(_recordShift, toSpace, given);
    if (culledByRecord(object))
        return;
    double combined = alpha * object.alpha();
    if (object.mask()) {
        drawMasked(object, toSpace, combined);
        return;
    }
    if (object.alpha() >= 1 || canFoldAlpha(object)) {
        drawSelfAndChildren(object, toSpace, combined);
        return;
    }
    // A group, clipped to the object's bounds so that it costs only the pixels it covers.
    Rect bounds = toSpace.apply(object.getBounds(&object));
    if (!beginGroup(object, toSpace, bounds))
        return;
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    cairo_paint_with_alpha(cr, combined);
    cairo_restore(cr);
}

bool Painter::beginGroup(const DisplayObject& object, const Matrix& toSpace, const Rect& bounds) {
    if (bounds.isEmpty() || (!_options.cull.isEmpty() && !bounds.intersects(_options.cull)))
        return false;
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_save(cr);
    // The clip comes before the push because cairo sizes a group's surface to the current clip.
    clipToDevice(cr, _options.base.apply(bounds));
    cairo_push_group(cr);
    drawSelfAndChildren(object, toSpace, 1.0);
    return true;
}

void Painter::drawSelfAndChildren(const DisplayObject& object, const Matrix& toSpace, double alpha) {
    if (object.bitmapCache() && drawCached(object, toSpace, alpha))
        return;
    drawContentAndChildren(object, toSpace, alpha);
}

void Painter::drawContentAndChildren(const DisplayObject& object, const Matrix& toSpace, double alpha) {
    Rect content = object.contentBounds();
    passOccluder(object);
    if (!content.isEmpty() && drawable(toSpace) &&
        (_options.cull.isEmpty() || toSpace.apply(content).intersects(_options.cull)) &&
        !occluded(toSpace.apply(content))) {
        auto* cr = static_cast<cairo_t*>(_cairo);
        cairo_save(cr);
        setMatrix(toSpace);
        RenderContext context(cr);
        context.setDeviceScale(_options.deviceScale);
        context.setAlpha(alpha);
        context.setForceSmoothing(_options.forceSmoothing);
        if (_options.keepCoverage)
            context.setCoverageFrame(_options.frame);
        object.drawContent(context);
        cairo_restore(cr);
    }
    if (auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            node(*child, child->localMatrix().concat(toSpace), alpha);
    }
}

bool Painter::drawCached(const DisplayObject& object, const Matrix& toSpace, double alpha) {
    BitmapCache& cache = *object.bitmapCache();
    Matrix toTarget = toSpace.concat(_options.base);
    if (!drawable(toTarget))
        return false;
    Rect local = object.getBounds(&object);
    if (local.isEmpty())
        return true;
    if ((!_options.cull.isEmpty() && !toSpace.apply(local).intersects(_options.cull)) ||
        occluded(toSpace.apply(local)))
        return true;
    // The whole pixels of the translation move the picture; the rest is drawn into it.
    double shiftX = std::floor(toTarget.tx), shiftY = std::floor(toTarget.ty);
    Matrix linear = toTarget;
    linear.tx -= shiftX;
    linear.ty -= shiftY;
    if (!cache.placed || toTarget.tx != cache.placeX || toTarget.ty != cache.placeY) {
        if (cache.placed)
            cache.movedInFrame = _options.frame;
        cache.placed = true;
        cache.placeX = toTarget.tx;
        cache.placeY = toTarget.ty;
    }
    if (_options.frame == 0 || cache.movedInFrame != _options.frame)
        return false;
    const Matrix& was = cache.linear;
    bool same = cache.picture && was.a == linear.a && was.b == linear.b && was.c == linear.c &&
                was.d == linear.d && std::abs(was.tx - linear.tx) < 1e-9 &&
                std::abs(was.ty - linear.ty) < 1e-9;
    if (cache.stale || !same) {
        Rect area = linear.apply(local);
        double left = std::floor(area.x), top = std::floor(area.y);
        double width = std::ceil(area.right()) - left, height = std::ceil(area.bottom()) - top;
        if (!(width >= 1 && height >= 1 && width <= BitmapData::MAX_SIDE && height <= BitmapData::MAX_SIDE))
            return false;
        if (!cache.picture || cache.picture->width() != int(width) || cache.picture->height() != int(height))
            cache.picture = BitmapData::create(int(width), int(height), true, 0);
        else
            cache.picture->fillRect(cache.picture->rect(), 0);
        if (!cache.picture)
            return false;
        cache.linear = linear;
        cache.left = int(left);
        cache.top = int(top);
        cache.stale = false;
        auto* target = static_cast<cairo_surface_t*>(cache.picture->nativeSurface());
        cairo_t* pictureCairo = cairo_create(target);
        Options options = _options;
        options.base = linear.concat(Matrix::translation(-left, -top));
        options.cull = {};
        options.keepCoverage = false;
        Painter painter(pictureCairo, options);
        painter._root = _root;
        painter.drawContentAndChildren(object, Matrix{}, 1.0);
        cairo_destroy(pictureCairo);
        cache.picture->markDirty();
    }
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(cache.picture->nativeSurface()),
                             shiftX + cache.left, shiftY + cache.top);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    return true;
}

void Painter::drawMasked(const DisplayObject& object, const Matrix& toSpace, double alpha) {
    const DisplayObject& mask = *object.mask();
    // The mask lives in the tree (its own place) or, detached, beside the object in its parent.
    Matrix inverse;
    Matrix maskToSpace;
    if (mask.parent()) {
        object.concatenatedMatrix().invert(inverse);
        maskToSpace = mask.concatenatedMatrix().concat(inverse).concat(toSpace);
    } else {
        object.localMatrix().invert(inverse);
        maskToSpace = mask.localMatrix().concat(inverse).concat(toSpace);
    }
    Rect bounds =
        toSpace.apply(object.getBounds(&object)).intersected(maskToSpace.apply(mask.getBounds(&mask)));
    if (alpha >= 1 && clipToRectMask(object, toSpace, mask, maskToSpace, bounds))
        return;
    if (!beginGroup(object, toSpace, bounds))
        return;
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group(cr);
    // A mask is drawn even where it is hidden or off the root, so its records say nothing.
    ++_maskDepth;
    drawSelfAndChildren(mask, maskToSpace, 1.0);
    --_maskDepth;
    cairo_pattern_t* coverage = cairo_pop_group(cr);
    cairo_identity_matrix(cr);
    if (alpha < 1)
        cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, coverage);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(coverage);
}

bool Painter::clipToRectMask(const DisplayObject& object, const Matrix& toSpace, const DisplayObject& mask,
                             const Matrix& maskToSpace, const Rect& bounds) {
    auto* shape = dynamic_cast<const Shape*>(&mask);
    Rect area;
    Matrix toTarget = maskToSpace.concat(_options.base);
    if (!shape || toTarget.b != 0 || toTarget.c != 0 || !shape->graphics().isOpaqueRect(area))
        return false;
    // True here means handled with nothing to show, which keeps drawMasked() from going on to its
    // groups.
    if (bounds.isEmpty() || (!_options.cull.isEmpty() && !bounds.intersects(_options.cull)))
        return true;
    // An opaque, upright rectangle covers exactly what a clip to it lets through: the object is
    // drawn straight into the target, without the two groups and the masking pass.
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_save(cr);
    Rect device = toTarget.apply(area);
    cairo_identity_matrix(cr);
    // Not widened to whole pixels as in clipToDevice(), since this edge is the visible edge of the
    // mask: a left side at 10.5 half covers pixel 10.
    cairo_rectangle(cr, device.x, device.y, device.width, device.height);
    cairo_clip(cr);
    drawSelfAndChildren(object, toSpace, 1.0);
    cairo_restore(cr);
    return true;
}

}  // namespace platform
