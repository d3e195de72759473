#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/system/input/Q3VX_FocusOrder.h"
#include "platform/util/Subscription.h"

namespace platform {
class DisplayContainer;
class DisplayObject;
class DisplayRoot;
class Event;
class KeyEvent;
}  // namespace platform
class Q3VX_FocusRing;

// Keyboard use of the buttons and fields of the display: Tab and Shift+Tab move a focus ring over
// what Q3VX_FocusOrder finds reachable (within the topmost visible scope), wrapping around; Enter
// or Space presses the button under the ring as the pointer would (a press on the key's down, a
// release on its up, so the button shows its pressed look while the key is held), or gives the
// field under the ring the keyboard focus. A press whose key has not come up is let go without a
// release when Tab moves on, the pointer presses, or the app loses the keyboard.
//
// The ring shows from the first Tab on; a press of the pointer hides it, and reset() (at every
// change of screen) hides it and forgets where it was. The Tab that lands on a field gives it the
// keyboard focus at once, unless the field was declared focusedOnPress (its focus does more than
// take typing, such as opening a dialog); it then waits for Enter or Space. A field that takes the
// keyboard focus some other way while the ring shows takes the ring. Enter and Space on a field
// that has the keyboard focus are the field's own. Keys typed with Ctrl or Alt, and keys another
// listener already took (their default prevented), are left alone.
//
// What the app declares, each held by a handle that ends the declaration when dropped:
//   - scope(container): while visible, only what lies inside it is reachable;
//   - focusedOnPress(field): the field takes the keyboard focus only from Enter or Space;
//   - reserveKey(code): the key presses nothing (Space where it stands for something else).
//
// A singleton: getInstance() builds it on first use and it is never destroyed, so the handles it
// gives out may be dropped at any time; init() attaches it to the display root, on
// whose top the ring is drawn. The ring follows a moving object frame by frame while it shows.
class Q3VX_FocusChain {
    struct Lock {
        explicit Lock() = default;
    };

public:
    static Q3VX_FocusChain& getInstance();

    explicit Q3VX_FocusChain(const Lock* lock = nullptr);
    Q3VX_FocusChain(const Q3VX_FocusChain&) = delete;
    Q3VX_FocusChain& operator=(const Q3VX_FocusChain&) = delete;

    // Listens to the root's keys, pointer presses and focus changes, and puts the ring on top of
    // `ringParent` (the root itself when nullptr). A later call moves it all to the new root.
    void init(platform::DisplayRoot* root,
              const std::shared_ptr<platform::DisplayContainer>& ringParent = nullptr);

    platform::Subscription scope(const std::shared_ptr<platform::DisplayContainer>& container);
    platform::Subscription focusedOnPress(const std::shared_ptr<platform::DisplayObject>& field);
    platform::Subscription reserveKey(std::uint32_t keyCode);

    // Moves the ring to the next reachable object (the previous one when `backwards`), showing it.
    // False when nothing is reachable.
    bool move(bool backwards);
    // Hides the ring and forgets where it was.
    void reset();

    // What the ring is on, while it shows (nullptr otherwise).
    std::shared_ptr<platform::DisplayObject> current() const;
    bool isShown() const { return _shown; }
    const std::shared_ptr<Q3VX_FocusRing>& ring() const { return _ring; }
    // The reachable objects now, in order.
    std::vector<Q3VX_FocusOrder::Item> items() const;

private:
    void onKeyDown(platform::Event& event);
    void onKeyUp(platform::Event& event);
    void onFocusIn(platform::Event& event);
    void onPointerDown(platform::Event& event);
    // Whether the key is one the chain may act on now.
    bool mayTake(const platform::KeyEvent& key) const;
    void press(const std::shared_ptr<platform::DisplayObject>& object);
    void release();
    // Lets go of the button a key holds without releasing it on the button (its look goes back to
    // normal, nothing acts): Tab moved on, the pointer pressed, or the app lost the keyboard.
    void cancelPress();
    template <class T>
    platform::Subscription declare(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& object);
    void land(const std::shared_ptr<platform::DisplayObject>& object, bool field);
    bool isReachable(const platform::DisplayObject* object) const;
    bool isFocusedOnPress(const platform::DisplayObject* object) const;
    bool isReserved(std::uint32_t keyCode) const;
    // Each frame while shown: the ring follows its object, or hides while the object cannot be
    // reached (out of scope, hidden, disabled).
    void follow();
    void startFollowing();
    void dispatchPointer(platform::DisplayObject& object, const char* type);
    std::shared_ptr<platform::DisplayContainer> activeScope() const;
    // What the ring was last on within a scope (nullptr: the whole root), so that it comes back
    // there when a dialog over it closes.
    std::shared_ptr<platform::DisplayObject> remembered(const platform::DisplayContainer* scope) const;
    void remember(const std::shared_ptr<platform::DisplayContainer>& scope,
                  const std::shared_ptr<platform::DisplayObject>& object);

    platform::DisplayRoot* _root = nullptr;
    std::shared_ptr<Q3VX_FocusRing> _ring;
    std::vector<platform::Subscription> _listening;
    platform::Subscription _following;
    std::vector<std::weak_ptr<platform::DisplayContainer>> _scopes;
    std::vector<std::weak_ptr<platform::DisplayObject>> _pressOnly;
    std::vector<std::uint32_t> _reserved;
    std::weak_ptr<platform::DisplayObject> _current;
    struct Memory {
        std::weak_ptr<platform::DisplayContainer> scope;
        bool wholeRoot = false;
        std::weak_ptr<platform::DisplayObject> object;
    };
    std::vector<Memory> _memory;
    bool _shown = false;
    // The button a key holds down, and that key.
    std::weak_ptr<platform::DisplayObject> _pressed;
    std::uint32_t _pressKey = 0;
    // Set while the chain's own pointer events are dispatched, which must not hide the ring.
    bool _dispatching = false;
};
