/*
 * Draws a display tree on a cairo context, each object before its children. paint() first lists
 * the masks in the tree, then node() chooses for an object between skipping it, drawing it
 * directly with the alpha folded in, drawing it through a group, or passing it to drawMasked().
 * All drawing routes end in drawSelfAndChildren(), which calls node() again for the children.
 * Matrices called toSpace lead to the space of the cull area, and the base matrix is added last to
 * reach target pixels.
 */
#include "platform/render/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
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

}  // namespace

Painter::Painter(void* cairo, const Options& options) : _cairo(cairo), _options(options) {}

void Painter::paint(const DisplayObject& object, const Matrix& transform) {
    _masks.clear();
    // The list must be complete before anything is drawn, because a mask can come earlier in the
    // tree than the object it masks.
    collectMasks(object);
    // Calling past node() skips its tests of visibility, alpha and mask use for this one object.
    // Its own mask still applies.
    if (!_options.ignoreOwnLook)
        node(object, transform, 1.0);
    else if (object.mask())
        drawMasked(object, transform, 1.0);
    else
        drawSelfAndChildren(object, transform, 1.0);
}

bool Painter::coversOpaque(const DisplayObject& root, const Matrix& toTarget, const Rect& pixels) {
    const DisplayObject* object = &root;
    Matrix m = toTarget;
    // Down through plain containers to the first object drawn.
    for (int depth = 0; depth < 16; ++depth) {
        // False only costs the caller a clear, so every doubtful case ends here.
        if (!object->visible() || object->alpha() < 1 || object->mask())
            return false;
        if (auto* shape = dynamic_cast<const Shape*>(object)) {
            Rect area;
            // Under rotation or skew the transformed area would be a box larger than the rectangle
            // really drawn.
            if (m.b != 0 || m.c != 0 || !shape->graphics().isOpaqueRect(area))
                return false;
            Rect covered = m.apply(area);
            return covered.x <= pixels.x && covered.y <= pixels.y && covered.right() >= pixels.right() &&
                   covered.bottom() >= pixels.bottom();
        }
        auto* container = dynamic_cast<const DisplayContainer*>(object);
        // A container's own graphics are drawn before its children, so with any present the first
        // child is not the first thing drawn.
        if (!container || !container->graphics().isEmpty() || container->children().empty())
            return false;
        object = container->children().front().get();
        m = object->localMatrix().concat(m);
    }
    return false;
}

// Hidden branches are searched too. An object masking several others is listed more than once,
// which does not matter because isMask() only asks whether it is present.
void Painter::collectMasks(const DisplayObject& object) {
    if (object.mask())
        _masks.push_back(object.mask().get());
    if (auto* container = dynamic_cast<const DisplayContainer*>(&object))
        for (const auto& child : container->children())
            collectMasks(*child);
}

bool Painter::isMask(const DisplayObject* object) const {
    return !_masks.empty() && std::find(_masks.begin(), _masks.end(), object) != _masks.end();
}

// Folding equals a group only where no pixel is painted twice. Two overlapping opaque shapes at
// alpha 0.5 would build up to 0.75 where they overlap, while a group stays at 0.5 throughout.
bool Painter::canFoldAlpha(const DisplayObject& object) const {
    if (object.mask())
        return false;
    if (auto* shape = dynamic_cast<const Shape*>(&object))
        return shape->graphics().isSinglePaint();
    if (dynamic_cast<const Bitmap*>(&object))
        return true;
    if (auto* container = dynamic_cast<const DisplayContainer*>(&object)) {
        if (!container->graphics().isEmpty())
            return false;
        const DisplayObject* only = nullptr;
        for (const auto& child : container->children()) {
            // These are the children node() skips, so they cannot overlap anything; keep the two
            // tests in step.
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

void Painter::node(const DisplayObject& object, const Matrix& toSpace, double alpha) {
    if (!object.visible() || object.alpha() <= 0 || isMask(&object))
        return;
    // An inherited alpha below 1 comes only from an ancestor that passed canFoldAlpha(), which has
    // then checked this object as well. Folded values multiply on the way down: 0.5 inside 0.5
    // draws at 0.25.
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
    // The group holds the object at full opacity, so the alpha is applied once to the finished
    // picture. The restore pairs with the save in beginGroup().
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

// Culling drops only the object's own content. Children may lie outside that content, so they are
// visited regardless and tested one by one.
void Painter::drawSelfAndChildren(const DisplayObject& object, const Matrix& toSpace, double alpha) {
    Rect content = object.contentBounds();
    if (!content.isEmpty() && drawable(toSpace) &&
        (_options.cull.isEmpty() || toSpace.apply(content).intersects(_options.cull))) {
        auto* cr = static_cast<cairo_t*>(_cairo);
        cairo_save(cr);
        setMatrix(toSpace);
        RenderContext context(cr);
        context.setDeviceScale(_options.deviceScale);
        context.setAlpha(alpha);
        context.setForceSmoothing(_options.forceSmoothing);
        object.drawContent(context);
        cairo_restore(cr);
    }
    if (auto* container = dynamic_cast<const DisplayContainer*>(&object)) {
        for (const auto& child : container->children())
            node(*child, child->localMatrix().concat(toSpace), alpha);
    }
}

void Painter::drawMasked(const DisplayObject& object, const Matrix& toSpace, double alpha) {
    const DisplayObject& mask = *object.mask();
    // The mask lives in the tree (its own place) or, detached, beside the object in its parent.
    Matrix inverse;
    Matrix maskToSpace;
    if (mask.parent()) {
        // Goes from the mask to the root, back into the object's coordinates and on through
        // toSpace, so the mask follows the object even when paint() was given another transform.
        // With the object at x 100 and the mask at 130, the mask starts at 30 in the object.
        object.concatenatedMatrix().invert(inverse);
        maskToSpace = mask.concatenatedMatrix().concat(inverse).concat(toSpace);
    } else {
        object.localMatrix().invert(inverse);
        maskToSpace = mask.localMatrix().concat(inverse).concat(toSpace);
    }
    Rect bounds =
        toSpace.apply(object.getBounds(&object)).intersected(maskToSpace.apply(mask.getBounds(&mask)));
    // The clip route applies no alpha, so it is open only to full opacity.
    if (alpha >= 1 && clipToRectMask(object, toSpace, mask, maskToSpace, bounds))
        return;
    if (!beginGroup(object, toSpace, bounds))
        return;
    auto* cr = static_cast<cairo_t*>(_cairo);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group(cr);
    // Drawn without node(), which would skip it for being a mask. The mask's own visibility and
    // alpha therefore have no effect.
    drawSelfAndChildren(mask, maskToSpace, 1.0);
    cairo_pattern_t* coverage = cairo_pop_group(cr);
    cairo_identity_matrix(cr);
    // An extra group collects the masked result so that the alpha can be applied to it in one
    // step.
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
