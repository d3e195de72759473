#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
// it pointer, key and text input in design coordinates; it finds the target by hit testing (the
// top-most visible object that has mouseEnabled and whose parents all let children receive
// pointer events), dispatches the three phases, keeps the hover target (over/out), synthesises
// click and double click (two clicks within 500 ms on the same object), moves a dragged object,
// and sends key and text input to the focused object (or to the root when nothing has focus).
//
// One root is current per process; DisplayRoot::current() gives it.
class DisplayRoot : public DisplayContainer {
public:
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
    void keyDown(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt);
    void keyUp(unsigned keyCode, unsigned charCode, bool ctrl, bool shift, bool alt);
    void textInput(const std::string& utf8);

    double mouseX() const { return _mouseX; }
    double mouseY() const { return _mouseY; }
    bool isPointerDown() const { return _pointerDown; }

    // Keyboard focus: FOCUS_OUT goes to the old object, FOCUS_IN to the new one; a text input
    // field with focus asks for the on-screen keyboard. nullptr clears the focus.
    std::shared_ptr<DisplayObject> focus() const { return _focus.lock(); }
    void setFocus(const std::shared_ptr<DisplayObject>& object);

    // The object under a point (design coordinates) that would receive a press, or nullptr.
    std::shared_ptr<DisplayObject> hitTarget(double x, double y) const;

    void setInputServices(InputServices* services) { _services = services; }
    InputServices* inputServices() const { return _services; }

    // Damage tracking: the area changed since the last frame, in design coordinates.
    void addDamage(const Rect& area);
    Rect damage() const { return _damage; }
    Rect takeDamage();
    bool hasDamage() const { return !_damage.isEmpty(); }

    // The object being dragged, if any (see DisplayObject::startDrag).
    void beginDrag(DisplayObject* object, bool lockCenter, const Rect* bounds);
    void endDrag(DisplayObject* object);

private:
    void updateHover(double x, double y);
    void moveDragged();

    int _stageWidth, _stageHeight;
    double _mouseX = 0, _mouseY = 0;
    bool _pointerDown = false;
    std::weak_ptr<DisplayObject> _focus;
    std::weak_ptr<DisplayObject> _hover;
    std::weak_ptr<DisplayObject> _pressTarget;
    std::weak_ptr<DisplayObject> _lastClickTarget;
    std::int64_t _lastClickMs = -1000000;
    InputServices* _services = nullptr;
    Rect _damage;
    DisplayObject* _dragged = nullptr;
    bool _dragLockCenter = false;
    bool _dragHasBounds = false;
    Rect _dragBounds;
    Point _dragOffset;
};

}  // namespace platform
