#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

// A display object with ordered children (index 0 is drawn first) and vector drawing of its own,
// drawn below its children.
//
// Adding a child that already has a parent moves it: it is removed from the old parent first
// (REMOVED, and REMOVED_FROM_STAGE when it leaves a root), then added (ADDED, and ADDED_TO_STAGE
// when it joins a root). Within the same container it only changes place, without events; the
// index counts the children as they are before the move (numChildren means the top). Adding an
// object to itself or to one of its descendants, or adding a DisplayRoot, fails. REMOVED is dispatched while
// the child is still in place, ADDED once it is in place.
//
// The children list may change while it is walked (by a listener of an ADDED_TO_STAGE, say):
// walkers iterate over a copy and skip children that left meanwhile.
class DisplayContainer : public DisplayObject {
public:
    DisplayContainer();
    ~DisplayContainer() override;

    const DisplayContainer* asContainer() const override { return this; }
    DisplayContainer* asContainer() override { return this; }

    bool addChild(std::shared_ptr<DisplayObject> child);
    bool addChildAt(std::shared_ptr<DisplayObject> child, int index);
    bool removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    // Containers can be pointer targets themselves.
    bool isInteractive() const override { return true; }

    int numChildren() const { return static_cast<int>(_children.size()); }
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first direct child with this name, in drawing order.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> getChildAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    int getChildIndex(const DisplayObject* child) const;
    bool setChildIndex(const DisplayObject* child, int index);
    bool swapChildren(const DisplayObject* a, const DisplayObject* b);
    // Whether `object` is this container or one of its descendants.
    bool contains(const DisplayObject* object) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    // Whether children receive pointer events (the container's own flag is mouseEnabled).
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool value) { _mouseChildren = value; }

    // Whether the children take part in keyboard tab focus (on by default).
    bool tabChildren() const { return _tabChildren; }
    void setTabChildren(bool value) { _tabChildren = value; }
    // Marks the container as a button, for a back end that shows a hand cursor over it (off by
    // default).
    bool buttonMode() const { return _buttonMode; }
    void setButtonMode(bool value) { _buttonMode = value; }

    // Vector drawing below the children; changing it invalidates the container.
    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }

    Rect contentBounds() const override;
    Rect paintedBounds() const override;
    void drawContent(RenderContext& context) const override;
    bool hitContent(Point local, bool shapeFlag) const override;

private:
    friend class Clip;
    // Moves a child to another index without any event (timeline ordering).
    void placeChild(int from, int to);
    // Takes a child out, with events; listeners may move it meanwhile, so it is found again after
    // them. Returns the child (nullptr when it was not a child).
    std::shared_ptr<DisplayObject> detach(const DisplayObject* child);
    // Calls onAddedToRoot / onRemovedFromRoot on every object of a subtree, parents first.
    static void notifyAdded(DisplayObject* object);
    static void notifyRemoved(DisplayObject* object);

    std::vector<std::shared_ptr<DisplayObject>> _children;
    bool _mouseChildren = true;
    bool _tabChildren = true;
    bool _buttonMode = false;
    Graphics _graphics;
};

}  // namespace platform
