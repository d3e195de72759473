/*
 * Delivers pointer, key and text input to a display tree as events and gathers the area that has
 * to be redrawn. A press, move, release or wheel turn first passes through movePointer, which
 * stores the position, drags if asked and updates the hover, and only then dispatches its own
 * event to the target it got back. Listeners run in the middle of these methods and can change the
 * tree, so a target is held by a shared pointer during dispatch and its root is checked again
 * before a follow-up step. Changed objects wait in a queue until the damage is asked for; the
 * flush then compares what an object last covered with what it covers now. One pure translation
 * can be kept apart from that damage as a move.
 */
#include "platform/display/DisplayRoot.h"

#include <algorithm>
#include <cmath>

#include "platform/events/Event.h"
#include "platform/time/Scheduler.h"

namespace platform {

namespace {

// Bounds the recursion of search and coverArea. search counts from the root, coverArea from the
// changed object; anything deeper takes no pointer hits and is recorded as covering nothing.
constexpr int MAX_DEPTH = 512;
constexpr std::size_t MAX_QUEUED = 4096;

// Not an owner. The destructor clears it only if it still names the dying root, so destroying an
// older root leaves the newer one current, while destroying the newest leaves none, even if an
// older one lives on.
DisplayRoot* currentRoot = nullptr;

// The outcome of the pointer search in a subtree: nothing there; something solid without a
// target of its own (a plain drawing), which the nearest enabled container above takes; or a target.
struct Hit {
    bool solid = false;
    DisplayObject* target = nullptr;
};

// The point is in the object's own coordinates, so each step down applies the inverse of the
// child's matrix. The first child that answers wins, and a solid hit without a target travels up
// until a container with mouseEnabled claims it.
Hit search(DisplayObject* object, Point local, int depth) {
    if (depth > MAX_DEPTH || !object->visible() || !local.isFinite())
        return {};
    if (object->mask()) {
        // maskToLocal leads from the mask's coordinates to the object's, so the point needs its
        // inverse. If that cannot be inverted, as with a scale of 0, the mask lets no point
        // through.
        Matrix fromLocal;
        if (!object->maskToLocal().invert(fromLocal) || !object->mask()->hitTestLocal(fromLocal.apply(local)))
            return {};
    }
    auto* container = object->asContainer();
    if (!container) {
        if (!object->mouseEnabled() || !object->hitContent(local, true))
            return {};
        // A leaf that is not interactive still answers as solid: it stops the search from reaching
        // what lies behind it and leaves the choice of target to the containers above.
        return object->isInteractive() ? Hit{true, object} : Hit{true, nullptr};
    }
    // Null when the container itself takes no events; a solid hit below is then passed on as solid
    // without a target, for the next container up to claim.
    DisplayObject* self = container->mouseEnabled() ? container : nullptr;
    if (!container->mouseChildren()) {
        if (!self || !container->hitTestLocal(local))
            return {};
        return {true, self};
    }
    const auto& children = container->children();
    // Later children are drawn above earlier ones, so the search runs from the last to the first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Matrix inverse;
        // A child whose matrix has no inverse is flattened to a line or a point and cannot be hit.
        if (!(*it)->localMatrix().invert(inverse))
            continue;
        Hit hit = search(it->get(), inverse.apply(local), depth + 1);
        if (hit.target)
            return hit;
        if (hit.solid)
            return {true, self};
    }
    // The container's own graphics lie beneath its children, so they are asked only after every
    // child has missed.
    if (container->hitContent(local, true))
        return {true, self};
    return {};
}

// An object counts as inside itself, and a null object is inside nothing, which lets
// subtreeLeaving pass the result of get() without a check.
bool isInside(const DisplayObject* object, const DisplayObject* subtree) {
    for (const DisplayObject* node = object; node; node = node->parent()) {
        if (node == subtree)
            return true;
    }
    return false;
}

// The root comes first, so two paths can be compared from index 0 to find where they part.
std::vector<DisplayObject*> pathFromTop(DisplayObject* object) {
    std::vector<DisplayObject*> path;
    for (DisplayObject* node = object; node; node = node->parent())
        path.push_back(node);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

DisplayRoot::DisplayRoot(int designWidth, int designHeight)
    : _stageWidth(std::max(designWidth, 0)), _stageHeight(std::max(designHeight, 0)) {
    currentRoot = this;
    _damage.add({0, 0, double(_stageWidth), double(_stageHeight)});
}

DisplayRoot::~DisplayRoot() {
    if (currentRoot == this)
        currentRoot = nullptr;
    // Objects still queued here may live on and join another root.
    for (const auto& weak : _damageQueue) {
        // The flag stands for an entry in this queue. Left set, it would tell another root that
        // the object is already waiting.
        if (auto held = weak.lock())
            static_cast<DisplayObject*>(held.get())->_queuedForDamage = false;
    }
}

DisplayRoot* DisplayRoot::current() {
    return currentRoot;
}

// ---- tracked objects ----

DisplayObject* DisplayRoot::get(const Tracked& tracked) const {
    if (!tracked.raw)
        return nullptr;
    // The root is answered before the weak reference is tried, because that reference is empty
    // when no shared_ptr holds the root.
    if (tracked.raw == this)
        return tracked.raw;
    // The raw pointer alone says nothing about whether the object still lives; it is given out
    // only if the weak reference still locks to the same address. The lock ends on return, so
    // callers take shared() before they dispatch.
    auto held = tracked.weak.lock();
    return held.get() == tracked.raw ? tracked.raw : nullptr;
}

void DisplayRoot::set(Tracked& tracked, DisplayObject* object) {
    tracked.raw = object;
    tracked.weak = object ? object->weak_from_this() : std::weak_ptr<EventDispatcher>{};
}

// ---- pointer ----

DisplayObject* DisplayRoot::findTarget(double x, double y) const {
    Matrix inverse;
    auto* self = const_cast<DisplayRoot*>(this);
    // The point comes in outside the root's own matrix, so that matrix is undone first. Without an
    // inverse the root itself is the answer, which keeps the result from ever being null.
    if (!localMatrix().invert(inverse))
        return self;
    Hit hit = search(self, inverse.apply(Point{x, y}), 0);
    return hit.target ? hit.target : self;
}

std::shared_ptr<DisplayObject> DisplayRoot::hitTarget(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    return findTarget(x, y)->shared();
}

void DisplayRoot::dispatchPointer(DisplayObject* target, const char* type, int delta) {
    if (!target)
        return;
    // The event is built at dispatch, so it carries the state its caller has just set: pointerDown
    // raises the button flag first and MOUSE_DOWN reports it down, while pointerUp lowers it first
    // and CLICK reports it up.
    PointerEvent event = pointerEvent(type, true);
    event.delta = delta;
    target->dispatchEvent(event);
}

PointerEvent DisplayRoot::pointerEvent(const char* type, bool bubbles) const {
    PointerEvent event(type, bubbles);
    event.stageX = _mouseX;
    event.stageY = _mouseY;
    event.buttonDown = _pointerDown;
    event.ctrlKey = _ctrl;
    event.shiftKey = _shift;
    event.altKey = _alt;
    return event;
}

// Events go out in a fixed order: MOUSE_OUT, ROLL_OUT from the innermost object outwards,
// ROLL_OVER from the outermost inwards, then MOUSE_OVER. The new hover is stored before the first
// of them, so input that a listener feeds back in compares against the new target and does not
// repeat the change.
DisplayObject* DisplayRoot::updateHover(double x, double y) {
    DisplayObject* target = findTarget(x, y);
    DisplayObject* old = get(_hover);
    // A former target that is no longer on this root gets no out events; the pointer then counts
    // as coming from nowhere.
    if (old && old->root() != this)
        old = nullptr;
    if (target == old)
        return target;
    set(_hover, target);
    // Both ends of the change are held until the method returns, since a listener may drop the
    // last other reference to either.
    auto keepOld = old ? old->shared() : nullptr;
    auto keepNew = target->shared();

    auto hoverEvent = [this](const char* type, bool bubbles, DisplayObject* related) {
        auto event = std::make_unique<PointerEvent>(pointerEvent(type, bubbles));
        if (related)
            event->relatedObject = related->weak_from_this();
        return event;
    };
    std::vector<DisplayObject*> oldPath = old ? pathFromTop(old) : std::vector<DisplayObject*>{};
    std::vector<DisplayObject*> newPath = pathFromTop(target);
    // The root itself (first on both paths) is never entered or left.
    std::size_t common = 1;
    // With old path root, A, B and new path root, A, C this stops at 2: B gets ROLL_OUT, C gets
    // ROLL_OVER and A hears neither. With no old target it stays 1, so every object below the root
    // on the new path is entered.
    while (common < oldPath.size() && common < newPath.size() && oldPath[common] == newPath[common])
        ++common;

    if (old) {
        auto out = hoverEvent(EventType::MOUSE_OUT, true, target);
        old->dispatchEvent(*out);
        // Roll events go to every object left, the innermost first.
        for (std::size_t i = oldPath.size(); i > common; --i) {
            if (oldPath[i - 1]->root() != this)
                continue;
            auto rollOut = hoverEvent(EventType::ROLL_OUT, false, target);
            oldPath[i - 1]->dispatchEvent(*rollOut);
        }
    }
    // If a listener of the out events took the new target off the root, it gets no over events,
    // and the search at the end finds what lies under the pointer now.
    if (target->root() == this) {
        for (std::size_t i = common; i < newPath.size(); ++i) {
            if (newPath[i]->root() != this)
                continue;
            auto rollOver = hoverEvent(EventType::ROLL_OVER, false, old);
            newPath[i]->dispatchEvent(*rollOver);
        }
        auto over = hoverEvent(EventType::MOUSE_OVER, true, old);
        target->dispatchEvent(*over);
    }
    // Listeners may have changed the tree under the pointer.
    return target->root() == this ? target : findTarget(x, y);
}

DisplayObject* DisplayRoot::movePointer(double x, double y, bool dragging) {
    // Rejected before anything is stored, so a bad coordinate leaves position, drag and hover as
    // they were.
    if (!std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    _mouseX = x;
    _mouseY = y;
    _pointerKnown = true;
    // The drag reads the position just stored and must come before the hover update, so that the
    // search finds the dragged object at its new place.
    if (dragging)
        moveDragged();
    return updateHover(x, y);
}

void DisplayRoot::pointerDown(double x, double y) {
    DisplayObject* target = movePointer(x, y, true);
    if (!target)
        return;
    // Clearing the focus below runs listeners, which could otherwise destroy the target before
    // MOUSE_DOWN reaches it.
    auto keep = target->shared();
    _pointerDown = true;
    set(_pressTarget, target);
    auto focused = focus();
    // A press on a descendant of the focused object keeps the focus, since isInside walks up from
    // the target.
    if (focused && !isInside(target, focused.get()))
        setFocus(nullptr);
    // A listener of FOCUS_OUT may have removed the target, and then the press is not announced.
    if (target->root() == this)
        dispatchPointer(target, EventType::MOUSE_DOWN);
}

void DisplayRoot::pointerMove(double x, double y) {
    DisplayObject* target = movePointer(x, y, true);
    if (!target)
        return;
    auto keep = target->shared();
    dispatchPointer(target, EventType::MOUSE_MOVE);
}

void DisplayRoot::pointerUp(double x, double y) {
    DisplayObject* target = movePointer(x, y, true);
    if (!target)
        return;
    auto keep = target->shared();
    _pointerDown = false;
    // Read only after movePointer, whose listeners may have removed the pressed object;
    // subtreeLeaving has then cleared the entry and no CLICK can follow. It is emptied before
    // MOUSE_UP goes out, so one press cannot serve two releases.
    DisplayObject* pressed = get(_pressTarget);
    set(_pressTarget, nullptr);
    // The release names where its press began, so that a drag ending over a button can be told
    // from a press on it.
    PointerEvent up = pointerEvent(EventType::MOUSE_UP, true);
    if (pressed)
        up.relatedObject = pressed->weak_from_this();
    target->dispatchEvent(up);
    // After the dispatch the pressed pointer is only compared and not followed, as nothing here
    // keeps that object alive.
    if (pressed != target || target->root() != this)
        return;
    dispatchPointer(target, EventType::CLICK);
    std::int64_t now = Scheduler::instance().now();
    // The limit is inclusive: clicks at 1000 and 1500 make a pair, clicks at 1000 and 1501 do not.
    // A DOUBLE_CLICK clears the stored target, so with clicks at 0, 200 and 400 the third starts a
    // new pair. Otherwise the click becomes the first of a possible next pair.
    if (get(_lastClickTarget) == target && now - _lastClickMs <= DOUBLE_CLICK_MS &&
        target->doubleClickEnabled() && target->root() == this) {
        set(_lastClickTarget, nullptr);
        dispatchPointer(target, EventType::DOUBLE_CLICK);
    } else {
        set(_lastClickTarget, target);
        _lastClickMs = now;
    }
}

void DisplayRoot::pointerWheel(double x, double y, int delta) {
    // The wheel records its position but does not pull a dragged object along.
    DisplayObject* target = movePointer(x, y, false);
    if (!target)
        return;
    auto keep = target->shared();
    dispatchPointer(target, EventType::MOUSE_WHEEL, delta);
}

void DisplayRoot::refreshPointer() {
    if (!_pointerKnown)
        return;
    // Sends hover events only: no MOUSE_MOVE goes out and a dragged object stays put.
    updateHover(_mouseX, _mouseY);
}

// ---- keyboard and focus ----

DisplayObject* DisplayRoot::keyTarget() const {
    auto focused = focus();
    // A focused object that is no longer on this root gets no keys; they go to the root instead.
    if (focused && focused->root() == this)
        return focused.get();
    return const_cast<DisplayRoot*>(this);
}

KeyEvent DisplayRoot::keyEvent(const char* type, unsigned keyCode, unsigned charCode, bool ctrl, bool shift,
                               bool alt) {
    // The modifiers are kept for the pointer events that follow.
    _ctrl = ctrl;
    _shift = shift;
    _alt = alt;
    KeyEvent event(type, true, true);
    event.keyCode = keyCode;
    event.charCode = charCode;
    event.ctrlKey = ctrl;
    event.shiftKey = shift;
    event.altKey = alt;
    return event;
}

bool DisplayRoot::keyDown(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    DisplayObject* target = keyTarget();
    auto keep = target->shared();
    KeyEvent event = keyEvent(EventType::KEY_DOWN, keyCode, charCode, ctrl, shift, alt);
    const bool allowed = target->dispatchEvent(event);
    // The object's own handling comes after the listeners, and only if none of them prevented it
    // and the target is still on this root. The return value reports the listeners' verdict alone.
    if (allowed && target->root() == this)
        target->handleKeyDown(event);
    return allowed;
}

void DisplayRoot::keyUp(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt) {
    DisplayObject* target = keyTarget();
    auto keep = target->shared();
    KeyEvent event = keyEvent(EventType::KEY_UP, keyCode, charCode, ctrl, shift, alt);
    target->dispatchEvent(event);
}

void DisplayRoot::textInput(const std::string& utf8) {
    if (utf8.empty())
        return;
    DisplayObject* target = keyTarget();
    auto keep = target->shared();
    TextEvent event(EventType::TEXT_INPUT, true, true);
    event.text = utf8;
    if (target->dispatchEvent(event) && target->root() == this)
        target->handleTextInput(utf8);
}

bool DisplayRoot::setFocus(const std::shared_ptr<DisplayObject>& object) {
    if (object && object->root() != this)
        return false;
    auto old = _focus.lock();
    // Setting the same focus again succeeds without any event, and so does clearing a focus that
    // is already empty.
    if (old == object)
        return true;
    // Stored before FOCUS_OUT, so listeners already see the new focus. If one of them calls
    // setFocus again, that inner call wins, and this one skips FOCUS_IN but still returns true.
    _focus = object;
    if (old && old->root() == this) {
        FocusEvent out(EventType::FOCUS_OUT, true);
        if (object)
            out.relatedObject = object->weak_from_this();
        old->dispatchEvent(out);
    }
    // A listener of FOCUS_OUT may have moved the focus on already.
    if (object && _focus.lock() == object) {
        FocusEvent in(EventType::FOCUS_IN, true);
        if (old)
            in.relatedObject = old->weak_from_this();
        object->dispatchEvent(in);
    }
    if (_services) {
        // Read once more because the listeners may have moved the focus: the keyboard follows
        // where it ended up. A change between two objects that both take no text does not touch
        // the service.
        auto now = _focus.lock();
        bool typing = now && now->acceptsTextInput();
        if (typing || (old && old->acceptsTextInput()))
            _services->showSoftKeyboard(typing);
    }
    return true;
}

// ---- drag ----

bool DisplayRoot::beginDrag(DisplayObject* object, bool lockCenter, const Rect* bounds) {
    // Each refusal comes before any state is changed, so a drag already under way goes on.
    if (!object || object->root() != this || object == this || (bounds && !bounds->isFinite()))
        return false;
    auto held = object->shared();
    if (!held)
        return false;
    // Replaces an earlier drag, since only one object can be dragged at a time. The reference is
    // weak, so dragging does not keep the object alive.
    _dragged = held;
    _dragHasBounds = bounds != nullptr;
    if (bounds) {
        // A negative size reaches to the left or up from the corner.
        Rect area = *bounds;
        // A box at x 100 with width -40 becomes one at x 60 with width 40. moveDragged depends on
        // this, because std::clamp needs a low limit that is not above the high one.
        if (area.width < 0)
            area = {area.x + area.width, area.y, -area.width, area.height};
        if (area.height < 0)
            area = {area.x, area.y + area.height, area.width, -area.height};
        _dragBounds = area;
    }
    Point pointer{_mouseX, _mouseY};
    if (object->parent())
        pointer = object->parent()->globalToLocal(pointer);
    // The offset is kept in the parent's coordinates. An object at x 50 grabbed at 62 gets -12, so
    // a pointer at 70 puts it at 58 and it does not jump under the pointer. With lockCenter the
    // offset is zero and the object moves to the pointer at once.
    _dragOffset =
        lockCenter || !pointer.isFinite() ? Point{} : Point{object->x() - pointer.x, object->y() - pointer.y};
    if (lockCenter)
        moveDragged();
    return true;
}

void DisplayRoot::endDrag(DisplayObject* object) {
    // Only the object being dragged can end the drag; a call for another one changes nothing.
    if (object && _dragged.lock().get() == object)
        _dragged.reset();
}

void DisplayRoot::moveDragged() {
    auto object = _dragged.lock();
    if (!object)
        return;
    if (object->root() != this) {
        _dragged.reset();
        return;
    }
    Point pointer{_mouseX, _mouseY};
    // Converted anew on each move, as the parent may itself have moved or been scaled since the
    // drag began.
    if (object->parent())
        pointer = object->parent()->globalToLocal(pointer);
    if (!pointer.isFinite())
        return;
    double x = pointer.x + _dragOffset.x, y = pointer.y + _dragOffset.y;
    if (_dragHasBounds) {
        // The limits apply to the object's position, not to its outline, so its drawing may reach
        // beyond them.
        x = std::clamp(x, _dragBounds.left(), _dragBounds.right());
        y = std::clamp(y, _dragBounds.top(), _dragBounds.bottom());
    }
    object->setPosition(x, y);
}

// ---- damage ----

void DisplayRoot::addDamage(const Rect& area) {
    _damage.add(area);
}

// Only notes the object. The areas are worked out at the flush, so several changes before it end
// up as one recording of the final state.
void DisplayRoot::queueDamage(DisplayObject* object) {
    auto weak = object->weak_from_this();
    if (weak.expired()) {
        // Not held by a shared_ptr (the root itself, usually): account for it at once.
        recordDamage(object);
        return;
    }
    object->_queuedForDamage = true;
    _damageQueue.push_back(std::move(weak));
    // Without a renderer taking the damage (headless runs), objects that come and go would pile
    // up here; fold the queue into the damaged area now and then.
    if (_damageQueue.size() >= MAX_QUEUED)
        flushDamage();
}

namespace {

// The area an object and its children draw, in root coordinates; also stores it in each object's
// lastDrawnBounds (and the place of an object that moves by copy). Hidden or fully transparent
// branches draw nothing; their children keep their old (larger, so still safe) record.
Rect coverArea(DisplayObject& object, const Matrix& toRoot, bool drawn, int depth) {
    Rect area;
    // Whatever is not shown records an empty area, so when it is shown again its earlier area adds
    // no damage.
    const bool shown = depth <= MAX_DEPTH && drawn && object.visible() && object.alpha() > 0;
    if (shown) {
        Rect content = object.paintedBounds();
        if (!content.isEmpty())
            area = toRoot.apply(content);
        if (auto* container = object.asContainer()) {
            for (const auto& child : container->children())
                area = area.united(coverArea(*child, child->localMatrix().concat(toRoot), true, depth + 1));
        }
        // Clips after the children have been united in, as the mask cuts the object's own content
        // and its whole subtree.
        if (object.mask()) {
            Rect maskArea = object.mask()->getBounds(nullptr);
            area = area.intersected(object.maskToLocal().concat(toRoot).apply(maskArea));
        }
    }
    // One non-finite area would spread through each union above it, so it is dropped here.
    if (!area.isFinite())
        area = {};
    object.lastDrawnBounds = area;
    // Notes matrix, parent, index, version and alpha as of this recording, which is what
    // recordMove later compares to tell a pure shift from other changes.
    if (object.moveTrack) {
        DisplayContainer* parent = object.parent();
        *object.moveTrack = {toRoot,           parent,         parent ? parent->getChildIndex(&object) : -1,
                             object.version(), object.alpha(), shown};
    }
    return area;
}

}  // namespace

void DisplayRoot::recordDamage(DisplayObject* object) const {
    bool drawn = true;
    for (const DisplayObject* parent = object->parent(); parent; parent = parent->parent()) {
        if (!parent->visible() || parent->alpha() <= 0)
            drawn = false;
    }
    // The old area and the old track have to be copied first, because coverArea overwrites both.
    // The masks of ancestors are not applied, so the damage can be larger than what really shows,
    // but not smaller on their account.
    Rect before = object->lastDrawnBounds;
    DisplayObject::MoveTrack was = object->moveTrack ? *object->moveTrack : DisplayObject::MoveTrack{};
    Rect now = coverArea(*object, object->concatenatedMatrix(), drawn, 0);
    if (!recordMove(object, was, before, now)) {
        _damage.add(before);
        _damage.add(now);
    }
    // Parents must keep covering what their children draw.
    for (DisplayObject* parent = object->parent(); parent; parent = parent->parent())
        parent->lastDrawnBounds = parent->lastDrawnBounds.united(now);
}

bool DisplayRoot::recordMove(DisplayObject* object, const DisplayObject::MoveTrack& was, const Rect& before,
                             const Rect& now) const {
    const DisplayObject::MoveTrack* is = object->moveTrack.get();
    // A change of parent or index can alter what covers the object, so it disqualifies a move just
    // as a new version or alpha does. There must also be something drawn both before and after.
    if (!is || !was.known || !is->known || was.version != is->version || was.alpha != is->alpha ||
        was.parent != is->parent || was.index != is->index || before.isEmpty() || now.isEmpty())
        return false;
    const Matrix &a = was.toRoot, &b = is->toRoot;
    // Scale and rotation have to match exactly, and the translation has to differ: an object that
    // was invalidated in place is plain damage.
    if (a.a != b.a || a.b != b.b || a.c != b.c || a.d != b.d || (a.tx == b.tx && a.ty == b.ty))
        return false;
    const Point shift{b.tx - a.tx, b.ty - a.ty};
    if (_move) {
        // The same object again before a take: one move from where it was drawn.
        if (_move->object.lock().get() != object)
            return false;
        // A shift of (3, 0) followed by (2, 0) is kept as (5, 0). The area and place from before
        // stay those of the first step, as that is where the object was last shown.
        _move->now = now;
        _move->shift = {_move->shift.x + shift.x, _move->shift.y + shift.y};
        _move->placeNow = {b.tx, b.ty};
        return true;
    }
    _move = Move{object->shared(), before, now, shift, {a.tx, a.ty}, {b.tx, b.ty}};
    return true;
}

void DisplayRoot::foldMove() const {
    if (!_move)
        return;
    _damage.add(_move->before);
    _damage.add(_move->now);
    _move.reset();
}

void DisplayRoot::flushDamage() const {
    if (_damageQueue.empty())
        return;
    auto queue = std::move(_damageQueue);
    // A moved-from vector has no guaranteed content, so it is cleared to be surely empty before
    // the recording starts.
    _damageQueue.clear();
    for (const auto& weak : queue) {
        auto held = weak.lock();
        if (!held)
            continue;
        auto* object = static_cast<DisplayObject*>(held.get());
        // An object queued twice is recorded at its first entry, which lowers the flag; later
        // entries are skipped here.
        if (!object->_queuedForDamage)
            continue;
        object->_queuedForDamage = false;
        // An object that has left this root since it was queued loses its flag but adds no damage
        // here.
        if (object->root() == this)
            recordDamage(object);
    }
}

Rect DisplayRoot::clipped(const Rect& area) const {
    if (area.isEmpty())
        return {};
    // Whole units with a margin of one, for antialiased edges.
    double left = std::floor(area.left()) - 1, top = std::floor(area.top()) - 1;
    // An area from 10.2 to 19.5 becomes 9 to 21: floor gives 10 and ceil gives 20, then one unit
    // is added on each side.
    double right = std::ceil(area.right()) + 1, bottom = std::ceil(area.bottom()) + 1;
    return Rect{left, top, right - left, bottom - top}.intersected(
        {0, 0, double(_stageWidth), double(_stageHeight)});
}

Rect DisplayRoot::damage() const {
    // Even the read-only query has to flush first, or changes still in the queue would be missing
    // from the answer. Nothing is taken, so a second call gives the same area.
    flushDamage();
    Rect area = _damage.bounds();
    if (_move)
        area = area.united(_move->before).united(_move->now);
    return clipped(area);
}

Rect DisplayRoot::takeDamage() {
    Rect area = damage();
    _damage.clear();
    _move.reset();
    return area;
}

std::vector<Rect> DisplayRoot::takeDamageAreas() {
    // The order matters: the flush can create a move, and the fold turns it into damage before the
    // areas are taken.
    flushDamage();
    foldMove();
    return takeDamageAndMove().areas;
}

DisplayRoot::DamageTake DisplayRoot::takeDamageAndMove() {
    flushDamage();
    DamageTake take;
    take.move = std::move(_move);
    // Moving from an optional leaves it engaged, so it has to be reset for the next object to be
    // able to become the move.
    _move.reset();
    std::vector<Rect>& areas = take.areas;
    for (const Rect& area : _damage.areas()) {
        Rect inside = clipped(area);
        // Areas wholly outside the stage are dropped. The rectangles inside the move are passed on
        // as recorded, neither widened nor clipped.
        if (!inside.isEmpty())
            areas.push_back(inside);
    }
    _damage.clear();
    return take;
}

void DisplayRoot::subtreeLeaving(DisplayObject* object) {
    // What the subtree drew at the last frame; changes queued since were never drawn.
    addDamage(object->lastDrawnBounds);
    // Runs while the object still has its parents, since isInside climbs them and FOCUS_OUT is
    // only sent to an object on this root. Hover, press and last click are dropped silently,
    // without out events.
    auto focused = focus();
    if (focused && isInside(focused.get(), object))
        setFocus(nullptr);
    if (isInside(get(_hover), object))
        set(_hover, nullptr);
    if (isInside(get(_pressTarget), object))
        set(_pressTarget, nullptr);
    if (isInside(get(_lastClickTarget), object))
        set(_lastClickTarget, nullptr);
    auto dragged = _dragged.lock();
    if (dragged && isInside(dragged.get(), object))
        _dragged.reset();
}

}  // namespace platform
