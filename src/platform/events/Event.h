#pragma once

#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

// The names of the events the platform dispatches. Pointer event names are the texts the
// framework reports to button callbacks ("mouseOver", "mouseDown", ...).
struct EventType {
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    // Not dispatched by the display tree: per-frame work listens to Scheduler::addFrameListener,
    // which costs nothing for objects that do not need it.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* COMPLETE = "complete";
};

enum class EventPhase { NONE = 0, CAPTURING = 1, AT_TARGET = 2, BUBBLING = 3 };

// An event travelling through a dispatcher, or through the display tree: capture from the root
// down to the target's parent, the target, then bubble back up (when `bubbles`).
class Event {
public:
    Event(std::string type, bool bubbles = false, bool cancelable = false)
        : _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable) {}
    virtual ~Event();

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    bool cancelable() const { return _cancelable; }
    EventPhase eventPhase() const { return _phase; }
    // The object the event was dispatched to, and the one whose listener runs now.
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // Listeners of the current object still run; no object after it is visited.
    void stopPropagation() { _stopped = true; }
    // No further listener runs, not even on the current object.
    void stopImmediatePropagation() { _stopped = _stoppedImmediately = true; }
    bool isPropagationStopped() const { return _stopped; }
    bool isImmediatePropagationStopped() const { return _stoppedImmediately; }

    // Cancels the default action of a cancelable event (for example the Back key closing the app).
    void preventDefault() {
        if (_cancelable)
            _defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;

    std::string _type;
    bool _bubbles;
    bool _cancelable;
    EventPhase _phase = EventPhase::NONE;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopped = false;
    bool _stoppedImmediately = false;
    bool _defaultPrevented = false;
};

// Pointer events carry the pointer position in the display root's and the listener's coordinates.
class PointerEvent : public Event {
public:
    using Event::Event;
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0;  // in the coordinates of currentTarget, updated per listener object
    int delta = 0;                  // wheel steps, positive away from the user
    bool buttonDown = false;
    bool ctrlKey = false, shiftKey = false, altKey = false;
    std::weak_ptr<EventDispatcher>
        relatedObject;  // over/out: the object left or entered; up: where the press began
};

// Key codes are the platform's virtual-key values (the framework's key-code table).
class KeyEvent : public Event {
public:
    // The desktop keyboard's Escape, as the back ends report it to the display root; what takes
    // it prevents its default, else it stands in for the device's Back key.
    static constexpr unsigned ESCAPE = 27;

    using Event::Event;
    unsigned keyCode = 0;
    unsigned charCode = 0;  // the character's code point when the key types one, else 0
    bool ctrlKey = false, shiftKey = false, altKey = false;
};

class FocusEvent : public Event {
public:
    using Event::Event;
    std::weak_ptr<EventDispatcher> relatedObject;  // the object losing or gaining focus in exchange
};

// Typed text, whole characters in UTF-8 (accents already composed).
class TextEvent : public Event {
public:
    using Event::Event;
    std::string text;
};

}  // namespace platform
