#pragma once

#include <memory>
#include <string>

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

class DisplayContainer;
class DisplayRoot;
class RenderContext;

// Anything that can sit in the display tree. Objects are held by std::shared_ptr; the parent
// link is a plain pointer, cleared when the child is removed.
//
// Defaults: at (0, 0), scale 1, rotation 0, alpha 1, visible, pointer events on, no mask, no name.
//
// Bad input rule of the whole display tree: an operation given a bad argument (no object, a
// cycle, an index or frame out of range, an unknown label, NaN or infinite numbers, a zero-size or
// absurdly large image) returns a failure value (false, nullptr, -1 or an empty rect) and leaves
// the tree as it was. Nothing throws to the caller.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    std::shared_ptr<DisplayObject> shared() {
        return std::static_pointer_cast<DisplayObject>(shared_from_this());
    }

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    double x() const { return _x; }
    double y() const { return _y; }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    double rotation() const { return _rotation; }  // degrees, normalised to (-180, 180]
    double alpha() const { return _alpha; }        // clamped to [0, 1]
    bool visible() const { return _visible; }
    bool setX(double value);
    bool setY(double value);
    bool setPosition(double x, double y);
    bool setScaleX(double value);
    bool setScaleY(double value);
    bool setRotation(double degrees);
    bool setAlpha(double value);
    void setVisible(bool value);

    // Size of the bounds in the parent's coordinates; setting it changes the scale.
    virtual double width() const;
    virtual double height() const;
    virtual bool setWidth(double value);
    virtual bool setHeight(double value);

    DisplayContainer* parent() const { return _parent; }
    // The display root this object is attached to, or nullptr.
    DisplayRoot* root() const;
    bool isOnRoot() const { return root() != nullptr; }
    // Visible itself and through all of its parents.
    bool isVisibleInTree() const;

    // Whether the object itself receives pointer events (containers also have mouseChildren).
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool value) { _mouseEnabled = value; }

    // A display object whose filled area clips this one; nullptr removes the mask.
    const std::shared_ptr<DisplayObject>& mask() const { return _mask; }
    bool setMask(std::shared_ptr<DisplayObject> mask);

    // Pixel-aligned cached drawing is not needed; smoothing is a property of bitmaps.

    // The transform from this object's coordinates to its parent's.
    Matrix localMatrix() const;
    // The transform from this object's coordinates to the display root's (or the topmost parent's).
    Matrix concatenatedMatrix() const;
    // Bounds of this object and its children in the coordinates of `space` (nullptr: this object's
    // own coordinates). Empty when nothing is drawn.
    Rect getBounds(const DisplayObject* space) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Whether a point in display-root coordinates lies on the object: within its bounds, or with
    // `shapeFlag` on the drawn content itself (shapes by their filled and stroked areas, text fields
    // and bitmaps by their rectangle).
    bool hitTestPoint(double globalX, double globalY, bool shapeFlag = false) const;

    // Dispatches with capture, target and bubble phases along the path from the root.
    bool dispatchEvent(Event& event) override;

    // Dragging: the object follows the pointer, its position kept within `bounds` (in the parent's
    // coordinates) when given. Only one object is dragged at a time.
    void startDrag(bool lockCenter = false, const Rect* bounds = nullptr);
    void stopDrag();

    // ---- for subclasses and the renderer ----

    // The bounds of the object's own drawing (without children) in its own coordinates.
    virtual Rect contentBounds() const { return {}; }
    // Draws the object's own content (not children) in its own coordinates.
    virtual void drawContent(RenderContext& context) const;
    // Whether a point in the object's own coordinates hits its own content.
    virtual bool hitContent(Point local, bool shapeFlag) const;

    // Marks the object as changed, so that the next frame redraws the area it covered and covers.
    void invalidate();
    // A counter bumped by every change to this object's own look (not its children's).
    std::uint64_t version() const { return _version; }

protected:
    friend class DisplayContainer;
    virtual void onAddedToRoot();
    virtual void onRemovedFromRoot();

private:
    std::string _name;
    double _x = 0, _y = 0;
    double _scaleX = 1, _scaleY = 1;
    double _rotation = 0;
    double _alpha = 1;
    bool _visible = true;
    bool _mouseEnabled = true;
    std::shared_ptr<DisplayObject> _mask;
    DisplayContainer* _parent = nullptr;
    std::uint64_t _version = 0;

public:
    // Renderer bookkeeping: the area the object covered in root coordinates at the last frame.
    Rect lastDrawnBounds;
};

}  // namespace platform
