#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

struct BitmapCache;
class DisplayContainer;
class DisplayRoot;
class KeyEvent;
class RenderContext;

// Anything that can sit in the display tree. Objects are held by std::shared_ptr; the parent
// link is a plain pointer, cleared when the child is removed or the parent destroyed.
//
// Defaults: at (0, 0), scale 1, rotation 0, alpha 1, visible, pointer events on, no mask, no name,
// double clicks detected.
//
// Bad input rule of the whole display tree: an operation given a bad argument (no object, a
// cycle, an index or frame out of range, an unknown label, NaN or infinite numbers, a zero-size or
// absurdly large image) returns a failure value (false, nullptr, -1 or an empty rect) and leaves
// the tree as it was. Nothing throws to the caller. Conversions of a non-finite point give a
// non-finite point.
//
// Every change of position, scale, rotation, alpha, visibility, mask, drawing or children calls
// invalidate(), which queues the object on its display root; the root turns the queue into a
// damaged area when the renderer asks for it (DisplayRoot::takeDamage), so a property set costs a
// walk up to the root and nothing more.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    // This object's shared_ptr; empty when the object is not owned by one.
    std::shared_ptr<DisplayObject> shared() {
        return std::static_pointer_cast<DisplayObject>(weak_from_this().lock());
    }

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // The artwork symbol this object was made from ("" for objects made by code); code that looks
    // for a part without an instance name matches it by this name.
    const std::string& symbolName() const { return _symbolName; }
    void setSymbolName(std::string name) { _symbolName = std::move(name); }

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

    // Size of the bounds in the parent's coordinates; setting it changes the scale (false for a
    // negative or non-finite value, or when the object draws nothing to scale).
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
    // Whether the object takes part in keyboard tab focus (text fields keep their own flag through
    // the same calls).
    virtual bool tabEnabled() const { return _tabEnabled; }
    virtual void setTabEnabled(bool value) { _tabEnabled = value; }
    // Whether two clicks within DisplayRoot::DOUBLE_CLICK_MS on this object make a DOUBLE_CLICK.
    bool doubleClickEnabled() const { return _doubleClickEnabled; }
    void setDoubleClickEnabled(bool value) { _doubleClickEnabled = value; }

    // A display object whose drawn area clips this one (drawing and hit testing); nullptr removes
    // the mask. A mask that sits in a display tree is placed by its own place there; a mask with
    // no parent is placed in the coordinates of this object's parent, like a sibling. Fails for
    // this object itself, or for an object that contains this one.
    const std::shared_ptr<DisplayObject>& mask() const { return _mask; }
    bool setMask(std::shared_ptr<DisplayObject> mask);
    // The object this one masks (nullptr when it masks none); a mask is not drawn itself.
    DisplayObject* maskOwner() const { return _maskOwner; }
    // The transform from the mask's coordinates to this object's (identity without a mask).
    Matrix maskToLocal() const;

    // The transform from this object's coordinates to its parent's.
    Matrix localMatrix() const;
    // The transform from this object's coordinates to the display root's (through every parent up
    // to the topmost one, whose own transform is included).
    Matrix concatenatedMatrix() const;
    // Bounds of this object and its children (visible or not, clipped by masks) in the
    // coordinates of `space` (nullptr: this object's own coordinates). Empty when nothing is drawn.
    Rect getBounds(const DisplayObject* space) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Whether a point in display-root coordinates lies on the object: within its bounds, or with
    // `shapeFlag` on the drawn content of it and its visible children (shapes by their filled and
    // stroked areas, text fields and bitmaps by their rectangle). Masks are respected.
    bool hitTestPoint(double globalX, double globalY, bool shapeFlag = false) const;
    // The same shape test for a point in this object's own coordinates.
    bool hitTestLocal(Point local) const;

    // Dispatches with capture, target and bubble phases along the path from the topmost parent.
    // The path is fixed when the dispatch starts; changes to the tree made by listeners do not
    // change who is visited.
    bool dispatchEvent(Event& event) override;

    // Dragging: the object follows the pointer of its display root, keeping the offset between
    // pointer and object found at the start (or with its origin on the pointer when
    // `lockCenter`), its position kept within `bounds` (in the parent's coordinates) when given.
    // Only one object is dragged at a time; a new drag ends the previous one. False when the
    // object is not on a display root or the bounds are not finite.
    bool startDrag(bool lockCenter = false, const Rect* bounds = nullptr);
    // Ends the drag of this object (a drag of another object goes on).
    void stopDrag();

    // ---- for subclasses and the renderer ----

    // The bounds of the object's own drawing (without children) in its own coordinates.
    virtual Rect contentBounds() const { return {}; }
    // The part of contentBounds() whose pixels the drawing can change, for the damage tracking: a
    // drawing that paints nothing (a transparent cover that only takes pointer events) changes no
    // pixel when it comes, goes or moves. The default is contentBounds().
    virtual Rect paintedBounds() const { return contentBounds(); }
    // Draws the object's own content (not children) in its own coordinates.
    virtual void drawContent(RenderContext& context) const;
    // Whether a point in the object's own coordinates hits its own content. The default tests
    // contentBounds().
    virtual bool hitContent(Point local, bool shapeFlag) const;
    // Whether the object can be the target of pointer events itself. Plain drawings (shapes,
    // bitmaps) cannot: a press on them goes to the nearest container above them that takes
    // pointer events. Containers and text fields can.
    virtual bool isInteractive() const { return false; }
    // Whether keyboard focus on the object means typing into it (the root then asks for the
    // on-screen keyboard).
    virtual bool acceptsTextInput() const { return false; }
    // Keyboard input for the focused object, after its KEY_DOWN / TEXT_INPUT event went through
    // the tree without preventDefault(). Return whether the input was used.
    virtual bool handleKeyDown(const KeyEvent& event);
    virtual bool handleTextInput(const std::string& utf8);

    // This object as a container (nullptr for any other object): a cheaper question than a cast
    // for the walks over the tree that every frame makes.
    virtual const DisplayContainer* asContainer() const { return nullptr; }
    virtual DisplayContainer* asContainer() { return nullptr; }

    // Marks the object's look as changed, so that the next frame redraws the area it covered and
    // covers.
    void invalidate();
    // Marks the object's own drawing as changed only within `local` (its own coordinates), its
    // painted bounds staying as they were: the next frame redraws that area alone. Where a kept
    // picture or a mask depends on the object, or it moves by copy, this is invalidate().
    void invalidateArea(const Rect& local);

    // Whether the object is drawn from a picture of itself and its children that is kept until
    // something inside it changes. Moving the object by whole pixels then costs one copy of the
    // picture instead of drawing every part again; a move by a fraction of a pixel, a scale or a
    // rotation draws the picture again. Off by default; meant for objects that move while their
    // content stays, such as the items of a strip that is dragged. Turning it off frees the picture.
    bool cacheAsBitmap() const { return _cacheAsBitmap; }
    void setCacheAsBitmap(bool value);
    // The kept picture (nullptr without one), for the renderer.
    BitmapCache* bitmapCache() const { return _bitmapCache.get(); }
    // A counter bumped by every change to this object's own look (not its children's).
    std::uint64_t version() const { return _version; }

    // Whether a move of the object, with nothing else about it changed, may be shown by moving its
    // pixels in the frame rather than by drawing it again (DisplayRoot keeps such a move apart from
    // the damage; Renderer copies the pixels where that gives exactly the picture a redraw would,
    // and draws the area again otherwise). Such an object is drawn with its origin on a whole
    // pixel (Painter::placedOnPixels), so that every move of it is a whole number of pixels at any
    // scale. Off by default; meant for an opaque panel that a clock scrolls, such as a timeline
    // strip.
    bool movesByCopy() const { return moveTrack != nullptr; }
    void setMovesByCopy(bool value);

protected:
    friend class DisplayContainer;
    friend class DisplayRoot;
    // Called for every object of a subtree that joins or leaves a display root, parents first,
    // while the object is on the root. The defaults dispatch ADDED_TO_STAGE / REMOVED_FROM_STAGE;
    // an override calls the base.
    virtual void onAddedToRoot();
    virtual void onRemovedFromRoot();
    virtual DisplayRoot* asRoot() { return nullptr; }

private:
    // Queues the object's area for redrawing without touching version() (a change of place,
    // opacity or order rather than of the object's own drawing).
    void damageChanged();
    // Marks the kept pictures of this object's parents (and its own, with `self`) as stale.
    void staleCaches(bool self);

    std::string _name;
    std::string _symbolName;
    double _x = 0, _y = 0;
    double _scaleX = 1, _scaleY = 1;
    double _rotation = 0;
    double _alpha = 1;
    bool _visible = true;
    bool _mouseEnabled = true;
    bool _doubleClickEnabled = true;
    bool _tabEnabled = true;
    bool _queuedForDamage = false;
    bool _cacheAsBitmap = false;
    std::unique_ptr<BitmapCache> _bitmapCache;
    std::shared_ptr<DisplayObject> _mask;
    DisplayObject* _maskOwner = nullptr;  // the object this one masks, if any
    DisplayContainer* _parent = nullptr;
    std::uint64_t _version = 0;

public:
    // Damage bookkeeping: the area the object and its children covered (drawn, in root
    // coordinates) at the last frame. Written by the display root when it computes the damaged
    // area and by the renderer as it draws; it may be larger than the truth, never smaller.
    Rect lastDrawnBounds;
    // For an object that moves by copy: its place, its rank among its siblings and its look when
    // lastDrawnBounds was last written (`known` is false while it was not drawn), so that the root
    // can tell a pure move from one that also changed what is drawn above the object.
    struct MoveTrack {
        Matrix toRoot;
        const DisplayObject* parent = nullptr;
        int index = -1;
        std::uint64_t version = 0;
        double alpha = 1;
        bool known = false;
    };
    std::unique_ptr<MoveTrack> moveTrack;
};

}  // namespace platform
