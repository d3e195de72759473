/*
 * Holds an ordered list of children and keeps it in agreement with each child's pointer back to
 * its parent. The list owns the children through shared pointers, while the pointer back is plain
 * and is cleared when either side goes. Insertions go through addChildAt and removals through
 * detach; both send an event, and objects below a display root are also told that they joined or
 * left it. Listeners run in the middle of these steps and may change the tree, so parents and
 * indexes are looked up again afterwards. The container's own graphics serve as its content for
 * bounds, drawing and hit tests.
 */
#include "platform/display/DisplayContainer.h"

#include <algorithm>

#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"

namespace platform {

DisplayContainer::DisplayContainer() : _graphics(this) {}

DisplayContainer::~DisplayContainer() {
    // Children may outlive their parent when someone else holds them.
    for (const auto& child : _children)
        child->_parent = nullptr;
}

bool DisplayContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

// The index may equal the number of children, which puts the child on top. A child already here is
// only moved, without events.
bool DisplayContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    // A display root is always the top of its tree.
    if (!child || child.get() == this || child->asRoot() || index < 0 || index > numChildren())
        return false;
    // Putting an ancestor inside its own descendant would close a loop, and walks up through
    // parent() would never end.
    for (const DisplayObject* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor == child.get())
            return false;
    }
    if (child->_parent == this) {
        int from = getChildIndex(child.get());
        // The index counts the list with the child still in it. For [a, b, c, d], adding a at 3
        // moves it to 2, giving [b, c, a, d], just below d as asked.
        placeChild(from, from < index ? index - 1 : index);
        return true;
    }
    if (child->_parent) {
        child->_parent->detach(child.get());
        // A listener of the removal may have put the child somewhere else, or reshaped this tree.
        if (child->_parent)
            return false;
        for (const DisplayObject* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
            if (ancestor == child.get())
                return false;
        }
        // Listeners may have shortened the list since the index was checked.
        index = std::min(index, numChildren());
    }
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    child->damageChanged();

    // Sent once the child is linked, so listeners already see its new parent.
    Event added(EventType::ADDED, true);
    child->dispatchEvent(added);
    // A listener may have removed the child again, and without a root above there is nothing to
    // announce.
    if (child->_parent == this && child->root())
        notifyAdded(child.get());
    return true;
}

bool DisplayContainer::removeChild(const DisplayObject* child) {
    if (!child || getChildIndex(child) < 0)
        return false;
    return detach(child) != nullptr;
}

std::shared_ptr<DisplayObject> DisplayContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return detach(_children[index].get());
}

void DisplayContainer::removeChildren() {
    // The children present now; those added by listeners meanwhile stay.
    auto present = _children;
    // The copy keeps the loop valid while the list shrinks; children that a listener has already
    // removed are skipped.
    for (const auto& child : present) {
        if (child->_parent == this)
            detach(child.get());
    }
}

std::shared_ptr<DisplayObject> DisplayContainer::detach(const DisplayObject* child) {
    int index = getChildIndex(child);
    if (index < 0)
        return nullptr;
    // The list may hold the last reference, so this one keeps the child alive through the
    // listeners and the erase, and passes it to the caller.
    std::shared_ptr<DisplayObject> held = _children[index];

    // Sent while the child is still in place, so listeners can reach its old parent and root.
    Event removed(EventType::REMOVED, true);
    held->dispatchEvent(removed);
    if (held->_parent == this) {
        if (DisplayRoot* displayRoot = held->root()) {
            displayRoot->subtreeLeaving(held.get());
            // Asked again, as the child may have been moved while the root was handling its
            // departure.
            if (held->_parent == this)
                notifyRemoved(held.get());
        }
    }
    // Listeners may have moved the child meanwhile; then it has already left this container.
    index = getChildIndex(held.get());
    if (index >= 0) {
        _children.erase(_children.begin() + index);
        held->_parent = nullptr;
        staleCaches(true);
    }
    return held;
}

// Tells the object first, then its descendants. It works on a copy of the child list because the
// hook may change the real one, and skips children that have left since.
void DisplayContainer::notifyAdded(DisplayObject* object) {
    object->onAddedToRoot();
    auto* container = dynamic_cast<DisplayContainer*>(object);
    if (!container)
        return;
    auto children = container->_children;
    for (const auto& child : children) {
        if (child->_parent == container && child->root())
            notifyAdded(child.get());
    }
}

void DisplayContainer::notifyRemoved(DisplayObject* object) {
    // Cleared before the hook runs, so drawing state from this root does not go along to another.
    object->_queuedForDamage = false;
    object->lastDrawnBounds = {};
    object->onRemovedFromRoot();
    auto* container = dynamic_cast<DisplayContainer*>(object);
    if (!container)
        return;
    auto children = container->_children;
    for (const auto& child : children) {
        if (child->_parent == container)
            notifyRemoved(child.get());
    }
}

std::shared_ptr<DisplayObject> DisplayContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return _children[index];
}

// Searches direct children only; among equal names the lowest in the stack is returned.
std::shared_ptr<DisplayObject> DisplayContainer::getChildByName(const std::string& name) const {
    for (const auto& child : _children) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

int DisplayContainer::getChildIndex(const DisplayObject* child) const {
    // Reads the child's own parent pointer, so the argument must point to a living object.
    if (!child || child->_parent != this)
        return -1;
    for (int i = 0; i < numChildren(); ++i) {
        if (_children[i].get() == child)
            return i;
    }
    return -1;
}

bool DisplayContainer::setChildIndex(const DisplayObject* child, int index) {
    int from = getChildIndex(child);
    // Here the index is the final position, so unlike in addChildAt the number of children itself
    // is out of range.
    if (from < 0 || index < 0 || index >= numChildren())
        return false;
    placeChild(from, index);
    return true;
}

void DisplayContainer::placeChild(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= numChildren() || to >= numChildren())
        return;
    auto first = _children.begin();
    // Moves one child and keeps the order of the others: in [a, b, c, d], from 0 to 2 gives [b, c,
    // a, d], and from 2 to 0 gives [c, a, b, d].
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    // The area is the same, but what lies above what changed.
    _children[to]->damageChanged();
}

bool DisplayContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        return false;
    // Swapping a child with itself succeeds without a redraw.
    if (ia != ib) {
        std::swap(_children[ia], _children[ib]);
        _children[ia]->damageChanged();
        _children[ib]->damageChanged();
    }
    return true;
}

bool DisplayContainer::contains(const DisplayObject* object) const {
    // The walk starts at the object itself, so a container contains itself; null gives false.
    for (const DisplayObject* node = object; node; node = node->parent()) {
        if (node == this)
            return true;
    }
    return false;
}

// Covers the container's own graphics, not its children.
Rect DisplayContainer::contentBounds() const {
    return _graphics.isEmpty() ? Rect{} : _graphics.bounds();
}

Rect DisplayContainer::paintedBounds() const {
    return _graphics.paintsNothing() ? Rect{} : _graphics.bounds();
}

void DisplayContainer::drawContent(RenderContext& context) const {
    if (!_graphics.isEmpty())
        _graphics.draw(context);
}

bool DisplayContainer::hitContent(Point local, bool shapeFlag) const {
    if (_graphics.isEmpty())
        return false;
    // Without the shape flag, a point anywhere in the bounding rectangle counts as a hit, even
    // beside the drawn shape.
    return shapeFlag ? _graphics.hitTest(local) : _graphics.bounds().contains(local);
}

}  // namespace platform
