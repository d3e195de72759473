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
// Adding a child that already has a parent moves it (also within the same container: it goes to
// the given index). Adding an object to itself or to one of its descendants fails. The children
// list may change while it is walked by a listener: walkers iterate over a copy.
class DisplayContainer : public DisplayObject {
public:
    DisplayContainer();
    ~DisplayContainer() override;

    bool addChild(std::shared_ptr<DisplayObject> child);
    bool addChildAt(std::shared_ptr<DisplayObject> child, int index);
    bool removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();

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

    // Vector drawing below the children; changing it invalidates the container.
    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }

    Rect contentBounds() const override;
    void drawContent(RenderContext& context) const override;
    bool hitContent(Point local, bool shapeFlag) const override;

protected:
    void onAddedToRoot() override;
    void onRemovedFromRoot() override;

private:
    void detach(int index);

    std::vector<std::shared_ptr<DisplayObject>> _children;
    bool _mouseChildren = true;
    Graphics _graphics;
};

}  // namespace platform
