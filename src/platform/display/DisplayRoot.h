#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DamageRegion.h"
#include "platform/display/DisplayContainer.h"

namespace platform {

class TextField;

// What a back end offers the display root: the on-screen keyboard and the clipboard.
class InputServices {
public:
    virtual ~InputServices() = default;
    virtual void showSoftKeyboard(bool visible) = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
};

// The top of the display tree, sized to the design area (640 × 1136 for the app). Back ends feed
// it pointer, key and text input in design coordinates; non-finite coordinates are ignored.
//
// Pointer target: the top-most visible object under the point, searched from the top child down.
// Masks clip the search. An object with mouseEnabled off is transparent (the search goes on below
// it), and so is a container with both mouseEnabled and mouseChildren off; a container with
// mouseChildren off takes the events of its whole subtree itself. A hit on a plain drawing
// (a shape, a bitmap, a container's own graphics) goes to the nearest container above it that
// has mouseEnabled. When nothing takes the point, the root itself is the target.
//
// The root dispatches the three phases, keeps the hover target (MOUSE_OVER / MOUSE_OUT, bubbling,
// and ROLL_OVER / ROLL_OUT to each object below the root entered or left, not bubbling), synthesises CLICK
// (press and release on the same target) and DOUBLE_CLICK (a second click on the same target within
// DOUBLE_CLICK_MS of the scheduler's clock), moves a dragged object before each move is
// dispatched, and sends key and text input to the focused object (or to the root when nothing
// has focus). A press elsewhere than the focused object clears the focus (a text field takes it
// back from its own MOUSE_DOWN).
//
// One root is current per process (the last one made); DisplayRoot::current() gives it.
class DisplayRoot : public DisplayContainer {
public:
    static constexpr int DOUBLE_CLICK_MS = 500;

    DisplayRoot(int designWidth, int designHeight);
    ~DisplayRoot() override;

    static DisplayRoot* current();

    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }

    // ---- input from a back end, in design coordinates ----
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    void pointerWheel(double x, double y, int delta);
    // False when a listener prevented the key's default.
    bool keyDown(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt);
    void keyUp(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt);
    void textInput(const std::string& utf8);
    // Re-checks the hover target at the last pointer position (the tree may have moved under a
    // resting pointer); back ends call it once per frame that has damage. It does nothing before
    // the first pointer input, so that no object is hovered by a pointer that was never there.
    void refreshPointer();

    double mouseX() const { return _mouseX; }
    double mouseY() const { return _mouseY; }
    bool isPointerDown() const { return _pointerDown; }

    // Keyboard focus: FOCUS_OUT goes to the old object, FOCUS_IN to the new one (both bubble); an
    // object that acceptsTextInput() asks for the on-screen keyboard. nullptr clears the focus.
    // False for an object that is not on this root. An object that leaves the root loses focus.
    std::shared_ptr<DisplayObject> focus() const { return _focus.lock(); }
    bool setFocus(const std::shared_ptr<DisplayObject>& object);

    // The object under a point (design coordinates) that would receive a press: the root itself
    // when nothing else takes it; nullptr for a point that is not finite.
    std::shared_ptr<DisplayObject> hitTarget(double x, double y) const;

    void setInputServices(InputServices* services) { _services = services; }
    InputServices* inputServices() const { return _services; }

    // Damage tracking: the area changed since the last takeDamage(), in design coordinates,
    // clipped to the stage. A new root starts fully damaged.
    void addDamage(const Rect& area);
    Rect damage() const;
    Rect takeDamage();
    // The same area as a few rectangles (DamageRegion), each clipped and widened like damage().
    std::vector<Rect> takeDamageAreas();
    bool hasDamage() const { return !damage().isEmpty(); }

    // An object that moves by copy (DisplayObject::setMovesByCopy) and was only translated since
    // the last take: what it covered then and covers now, and the shift, in root coordinates. At
    // most one such move is kept apart from the damage between two takes; any other counts as
    // damage.
    struct Move {
        std::weak_ptr<DisplayObject> object;
        Rect before, now;
        Point shift;
        Point placeBefore, placeNow;  // the object's origin then and now
    };
    struct DamageTake {
        std::vector<Rect> areas;   // as takeDamageAreas() gives them, without the move's areas
        std::optional<Move> move;  // the move, for a renderer that shows it by moving pixels
    };
    // The damage with the move kept apart; the other takes count the move as damage.
    DamageTake takeDamageAndMove();
    // An area as the damage is given: in whole units with a margin of one, within the stage.
    Rect clippedArea(const Rect& area) const { return clipped(area); }

    // The object being dragged, if any (see DisplayObject::startDrag).
    std::shared_ptr<DisplayObject> dragged() const { return _dragged.lock(); }
    bool beginDrag(DisplayObject* object, bool lockCenter, const Rect* bounds);
    void endDrag(DisplayObject* object);

protected:
    DisplayRoot* asRoot() override { return this; }

private:
    friend class DisplayObject;
    friend class DisplayContainer;

    // A weak reference that also works for the root itself, which need not be held by a
    // shared_ptr.
    struct Tracked {
        std::weak_ptr<EventDispatcher> weak;
        DisplayObject* raw = nullptr;
    };
    DisplayObject* get(const Tracked& tracked) const;
    void set(Tracked& tracked, DisplayObject* object);

    // The pointer target under a point (never nullptr: the root when nothing else takes it).
    DisplayObject* findTarget(double x, double y) const;
    // Moves the hover to the target under the point, with out / over events; returns the target.
    DisplayObject* updateHover(double x, double y);
    // Records a pointer position (finite only, else nullptr), drags along when `dragging`, and
    // returns the target under it after the hover moved.
    DisplayObject* movePointer(double x, double y, bool dragging);
    void moveDragged();
    void dispatchPointer(DisplayObject* target, const char* type, int delta = 0);
    // A pointer event at the current position, with the button and modifier state.
    PointerEvent pointerEvent(const char* type, bool bubbles) const;
    DisplayObject* keyTarget() const;
    // A key event with these codes and modifiers, which it also records as the current ones.
    KeyEvent keyEvent(const char* type, unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt);
    // Queues an object whose look or place changed (DisplayObject::invalidate).
    void queueDamage(DisplayObject* object);
    // Turns the queued objects into damage.
    void flushDamage() const;
    void recordDamage(DisplayObject* object) const;
    // Keeps a pure translation of an object that moves by copy as the move; false when the change
    // is anything else (or a second object moved), for the caller to count as damage.
    bool recordMove(DisplayObject* object, const DisplayObject::MoveTrack& was, const Rect& before,
                    const Rect& now) const;
    // Turns the kept move into damage.
    void foldMove() const;
    // An area in whole units with a margin of one, within the stage.
    Rect clipped(const Rect& area) const;
    // A subtree is about to leave the root: its area is damaged, and focus, hover, press and drag
    // inside it are dropped.
    void subtreeLeaving(DisplayObject* object);

    int _stageWidth, _stageHeight;
    double _mouseX = 0, _mouseY = 0;
    bool _pointerDown = false;
    bool _pointerKnown = false;  // some pointer input has given a position
    bool _ctrl = false, _shift = false, _alt = false;
    std::weak_ptr<DisplayObject> _focus;
    Tracked _hover;
    Tracked _pressTarget;
    Tracked _lastClickTarget;
    std::int64_t _lastClickMs = 0;
    InputServices* _services = nullptr;
    mutable DamageRegion _damage;
    mutable std::optional<Move> _move;
    mutable std::vector<std::weak_ptr<EventDispatcher>> _damageQueue;
    std::weak_ptr<DisplayObject> _dragged;
    bool _dragHasBounds = false;
    Rect _dragBounds;
    Point _dragOffset;
};

}  // namespace platform
