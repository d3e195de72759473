/*
 * Holds the shared behaviour of a node in the display tree: placement, masks, bounds, hit tests,
 * event dispatch and redraw requests. Setters reject non-finite numbers, store a value that
 * differs and call damageChanged(), which climbs the parents, marks their kept pictures stale and
 * queues the object on the root it finds. Matrices are built on demand from the stored components,
 * so nothing derived has to be kept in step. Bounds and shape hits are recursive walks that carry
 * a matrix or a point down through children and masks.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapCache.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"

namespace platform {

namespace {

// Deeper than any real tree; stops the walks of a tree made cyclic through masks.
constexpr int MAX_DEPTH = 512;

// fmod keeps the sign of its input, so one correction by 360 is enough: 270 becomes -90, and -540
// becomes -180, then 180. Each angle thus has a single stored form.
double normaliseDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180)
        degrees -= 360;
    else if (degrees <= -180)
        degrees += 360;
    return degrees;
}

// `toSpace` maps this object's coordinates to the wanted space. Each child puts its own matrix in
// front of it, so every rectangle is transformed once, straight to the target. Visibility is not
// looked at.
Rect boundsThrough(const DisplayObject& object, const Matrix& toSpace, int depth) {
    if (depth > MAX_DEPTH)
        return {};
    Rect result;
    Rect content = object.contentBounds();
    if (!content.isEmpty())
        result = toSpace.apply(content);
    if (auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            result = result.united(boundsThrough(*child, child->localMatrix().concat(toSpace), depth + 1));
    }
    // The mask is applied after the children are united, because it clips them along with the
    // object's own content. A mask that draws nothing leaves empty bounds.
    if (object.mask())
        result = result.intersected(
            boundsThrough(*object.mask(), object.maskToLocal().concat(toSpace), depth + 1));
    return result;
}

// Here the point travels down instead: each level inverts a child's matrix to get the point in
// that child's coordinates. The visible flag is checked for children but not for the object the
// test starts from.
bool hitShape(const DisplayObject& object, Point local, int depth) {
    if (depth > MAX_DEPTH || !local.isFinite())
        return false;
    if (object.mask()) {
        Matrix fromLocal;
        // A mask whose transform cannot be inverted, such as one scaled to zero, covers no area,
        // so the point misses the masked object and its children.
        if (!object.maskToLocal().invert(fromLocal) ||
            !hitShape(*object.mask(), fromLocal.apply(local), depth + 1))
            return false;
    }
    if (object.hitContent(local, true))
        return true;
    if (auto* container = object.asContainer()) {
        const auto& children = container->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Matrix inverse;
            if (!(*it)->visible() || !(*it)->localMatrix().invert(inverse))
                continue;
            if (hitShape(**it, inverse.apply(local), depth + 1))
                return true;
        }
    }
    return false;
}

// Guards invalidate() against mask chains that lead back to where they started.
int invalidateDepth = 0;

}  // namespace

DisplayObject::DisplayObject() = default;

// The mask is held by shared_ptr and may outlive this object, so its plain back pointer has to be
// cleared here or it would dangle.
DisplayObject::~DisplayObject() {
    if (_mask && _mask->_maskOwner == this)
        _mask->_maskOwner = nullptr;
}

bool DisplayObject::setX(double value) {
    return setPosition(value, _y);
}
bool DisplayObject::setY(double value) {
    return setPosition(_x, value);
}

// Both coordinates are checked before either is stored, so a bad y cannot leave a half-made move.
// Setting the present position succeeds without queuing a redraw.
bool DisplayObject::setPosition(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (x != _x || y != _y) {
        _x = x;
        _y = y;
        damageChanged();
    }
    return true;
}

bool DisplayObject::setScaleX(double value) {
    if (!std::isfinite(value))
        return false;
    if (value != _scaleX) {
        _scaleX = value;
        damageChanged();
    }
    return true;
}

bool DisplayObject::setScaleY(double value) {
    if (!std::isfinite(value))
        return false;
    if (value != _scaleY) {
        _scaleY = value;
        damageChanged();
    }
    return true;
}

bool DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees))
        return false;
    // Normalising comes before the comparison, so 370 on an object already at 10 counts as no
    // change.
    degrees = normaliseDegrees(degrees);
    if (degrees != _rotation) {
        _rotation = degrees;
        damageChanged();
    }
    return true;
}

bool DisplayObject::setAlpha(double value) {
    if (!std::isfinite(value))
        return false;
    // The finite check has to come first: clamp would let NaN through and would turn infinity into
    // 1.
    value = std::clamp(value, 0.0, 1.0);
    if (value != _alpha) {
        _alpha = value;
        damageChanged();
    }
    return true;
}

void DisplayObject::setVisible(bool value) {
    if (value != _visible) {
        _visible = value;
        damageChanged();
    }
}

double DisplayObject::width() const {
    Rect own = getBounds(this);
    return own.isEmpty() ? 0 : localMatrix().apply(own).width;
}

double DisplayObject::height() const {
    Rect own = getBounds(this);
    return own.isEmpty() ? 0 : localMatrix().apply(own).height;
}

// With own width 100, scale -2 and no rotation, the current width is 200; asking for 50 gives -2 *
// 50 / 200 = -0.5. After a width of 0 the scale is 0 and there is no ratio to use, so 50 / 100 =
// 0.5 restores the size, without the earlier sign.
bool DisplayObject::setWidth(double value) {
    Rect own = getBounds(this);
    if (!std::isfinite(value) || value < 0 || own.isEmpty())
        return false;
    double current = width();
    // Scaling the current scale keeps its sign and works for a rotated object too.
    return setScaleX(current > 0 ? _scaleX * value / current : value / own.width);
}

bool DisplayObject::setHeight(double value) {
    Rect own = getBounds(this);
    if (!std::isfinite(value) || value < 0 || own.isEmpty())
        return false;
    double current = height();
    return setScaleY(current > 0 ? _scaleY * value / current : value / own.height);
}

// Nothing is cached: the topmost object is asked each time, and a tree that is not attached to a
// root answers nullptr.
DisplayRoot* DisplayObject::root() const {
    const DisplayObject* top = this;
    while (top->_parent)
        top = top->_parent;
    return const_cast<DisplayObject*>(top)->asRoot();
}

bool DisplayObject::isVisibleInTree() const {
    for (const DisplayObject* object = this; object; object = object->_parent) {
        if (!object->_visible)
            return false;
    }
    return true;
}

bool DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == _mask.get())
        return true;
    if (mask) {
        // The walk covers this object and its parents only, so a descendant is accepted as a mask.
        for (const DisplayObject* object = this; object; object = object->_parent) {
            if (object == mask.get())
                return false;
        }
        // A mask clips one object only: it leaves the one it masked before.
        if (mask->_maskOwner)
            mask->_maskOwner->setMask(nullptr);
    }
    damageChanged();
    // Keeps the previous mask alive past the assignment below, since it may have no other owner
    // and still has to report its own change.
    std::shared_ptr<DisplayObject> old = _mask;
    if (_mask && _mask->_maskOwner == this)
        _mask->_maskOwner = nullptr;
    _mask = std::move(mask);
    if (_mask)
        _mask->_maskOwner = this;
    damageChanged();
    // A mask is not drawn itself: the old one shows again where it sits, the new one disappears.
    if (old)
        old->damageChanged();
    if (_mask)
        _mask->damageChanged();
    return true;
}

// A parentless mask is treated as a sibling, so the parents cancel out: a mask at x 30 and an
// object at x 10 give an offset of 20. A mask with a parent goes through the top of the tree and
// back down, which also works across branches. An object matrix without an inverse gives the
// identity.
Matrix DisplayObject::maskToLocal() const {
    if (!_mask)
        return {};
    Matrix inverse;
    if (_mask->_parent) {
        if (!concatenatedMatrix().invert(inverse))
            return {};
        return _mask->concatenatedMatrix().concat(inverse);
    }
    if (!localMatrix().invert(inverse))
        return {};
    return _mask->localMatrix().concat(inverse);
}

Matrix DisplayObject::localMatrix() const {
    return Matrix::fromComponents(_x, _y, _scaleX, _scaleY, _rotation);
}

// The object's own matrix is applied first, then each parent's: an origin at x 10 inside a parent
// at x 100 with scale 2 lands at 100 + 2 * 10 = 120.
Matrix DisplayObject::concatenatedMatrix() const {
    Matrix matrix = localMatrix();
    for (const DisplayObject* parent = _parent; parent; parent = parent->_parent)
        matrix = matrix.concat(parent->localMatrix());
    return matrix;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace;
    // The direct parent needs only the local matrix. This saves an inversion and still works when
    // the parent is scaled to zero, where the general route below returns an empty rectangle.
    if (space == _parent && space) {
        toSpace = localMatrix();
    } else if (space && space != this) {
        Matrix inverse;
        if (!space->concatenatedMatrix().invert(inverse))
            return {};
        toSpace = concatenatedMatrix().concat(inverse);
    }
    return boundsThrough(*this, toSpace, 0);
}

Point DisplayObject::localToGlobal(Point local) const {
    return concatenatedMatrix().apply(local);
}

// NaN marks a point with no local counterpart, as under a zero scale; hitShape() treats it as a
// miss.
Point DisplayObject::globalToLocal(Point global) const {
    Matrix inverse;
    if (!concatenatedMatrix().invert(inverse))
        return {NAN, NAN};
    return inverse.apply(global);
}

bool DisplayObject::hitTestPoint(double globalX, double globalY, bool shapeFlag) const {
    Point global{globalX, globalY};
    if (!global.isFinite())
        return false;
    // The bounds test counts invisible children too, while the shape test skips them, so the two
    // can disagree on more than the outline.
    if (!shapeFlag)
        return boundsThrough(*this, concatenatedMatrix(), 0).contains(global);
    return hitTestLocal(globalToLocal(global));
}

bool DisplayObject::hitTestLocal(Point local) const {
    return hitShape(*this, local, 0);
}

bool DisplayObject::dispatchEvent(Event& event) {
    prepare(event, this);
    // The path is fixed now and kept alive, so listeners may reshape or drop parts of the tree.
    std::vector<DisplayObject*> ancestors;
    // Stored nearest parent first: capturing reads the list backwards and bubbling forwards. For a
    // target T in C in R the order is R, C, T, C, R.
    for (DisplayContainer* parent = _parent; parent; parent = parent->_parent)
        ancestors.push_back(parent);
    std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
    keepAlive.reserve(ancestors.size() + 1);
    // An object not owned by a shared_ptr yields nothing to hold, so its owner must keep it alive
    // until the dispatch ends.
    if (auto self = weak_from_this().lock())
        keepAlive.push_back(std::move(self));
    for (DisplayObject* ancestor : ancestors) {
        if (auto held = ancestor->weak_from_this().lock())
            keepAlive.push_back(std::move(held));
    }

    auto* pointer = dynamic_cast<PointerEvent*>(&event);
    auto visit = [&](DisplayObject* object, EventPhase phase) {
        // Local coordinates are worked out afresh for each object visited, from its place at that
        // moment, and only when it has a listener for this type, which saves the matrix inversion
        // otherwise.
        if (pointer && object->hasEventListener(event.type())) {
            Point local = object->globalToLocal({pointer->stageX, pointer->stageY});
            pointer->localX = local.x;
            pointer->localY = local.y;
        }
        object->notifyListeners(event, phase);
    };
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event._stopped; ++it)
        visit(*it, EventPhase::CAPTURING);
    if (!event._stopped)
        visit(this, EventPhase::AT_TARGET);
    if (event.bubbles()) {
        for (auto it = ancestors.begin(); it != ancestors.end() && !event._stopped; ++it)
            visit(*it, EventPhase::BUBBLING);
    }
    // Phase and current target have meaning only during a visit, so they are reset before the
    // caller gets the event back.
    event._phase = EventPhase::NONE;
    event._currentTarget = nullptr;
    return !event._defaultPrevented;
}

bool DisplayObject::startDrag(bool lockCenter, const Rect* bounds) {
    DisplayRoot* displayRoot = root();
    return displayRoot && displayRoot->beginDrag(this, lockCenter, bounds);
}

void DisplayObject::stopDrag() {
    if (DisplayRoot* displayRoot = root())
        displayRoot->endDrag(this);
}

void DisplayObject::drawContent(RenderContext&) const {}

bool DisplayObject::hitContent(Point local, bool) const {
    return contentBounds().contains(local);
}

bool DisplayObject::handleKeyDown(const KeyEvent&) {
    return false;
}

bool DisplayObject::handleTextInput(const std::string&) {
    return false;
}

// damageChanged() leaves this object's own kept picture alone, so it is marked stale here; the
// version step records that the drawing itself changed.
void DisplayObject::invalidate() {
    ++_version;
    if (_bitmapCache)
        _bitmapCache->stale = true;
    damageChanged();
}

// The whole parent chain is checked before anything is recorded. Once the loop ends, no kept
// picture needs marking and no mask owner needs telling, so the area can go straight to the root.
// Off a root only the version changes.
void DisplayObject::invalidateArea(const Rect& local) {
    DisplayObject* top = this;
    for (DisplayObject* object = this; object; object = object->_parent) {
        if (object->_bitmapCache || object->_maskOwner || object->moveTrack) {
            invalidate();
            return;
        }
        top = object;
    }
    ++_version;
    if (DisplayRoot* displayRoot = top->asRoot())
        displayRoot->addDamage(concatenatedMatrix().apply(local));
}

void DisplayObject::setMovesByCopy(bool value) {
    if (value == movesByCopy())
        return;
    // A new track starts with `known` false, so no earlier place is assumed for the object.
    moveTrack = value ? std::make_unique<MoveTrack>() : nullptr;
}

void DisplayObject::setCacheAsBitmap(bool value) {
    if (value == _cacheAsBitmap)
        return;
    _cacheAsBitmap = value;
    _bitmapCache = value ? std::make_unique<BitmapCache>() : nullptr;
    // The cached picture and the direct drawing may differ in the last bit of a blended colour.
    damageChanged();
}

void DisplayObject::staleCaches(bool self) {
    for (DisplayObject* object = self ? this : _parent; object; object = object->_parent) {
        if (object->_bitmapCache)
            object->_bitmapCache->stale = true;
    }
}

void DisplayObject::damageChanged() {
    if (invalidateDepth > MAX_DEPTH)
        return;
    ++invalidateDepth;
    DisplayObject* top = this;
    // Parents are checked for a mask owner as well, because a change deep inside a container used
    // as a mask alters the clipping just as much.
    for (DisplayObject* object = this; object; object = object->_parent) {
        // What a mask covers changes what its owner shows.
        if (object->_maskOwner)
            object->_maskOwner->damageChanged();
        // A change of place or opacity leaves the object's own picture as it is, not its parents'.
        if (object != this && object->_bitmapCache)
            object->_bitmapCache->stale = true;
        top = object;
    }
    // The flag skips only the queuing. The walk above runs every time, since a parent's picture
    // may have been redrawn or newly created since the object was queued.
    if (!_queuedForDamage) {
        if (DisplayRoot* displayRoot = top->asRoot())
            displayRoot->queueDamage(this);
    }
    --invalidateDepth;
}

// The event lives on the stack and is gone when this returns, so a listener must not keep a
// pointer to it.
void DisplayObject::onAddedToRoot() {
    Event event(EventType::ADDED_TO_STAGE);
    dispatchEvent(event);
}

void DisplayObject::onRemovedFromRoot() {
    Event event(EventType::REMOVED_FROM_STAGE);
    dispatchEvent(event);
}

}  // namespace platform
