#pragma once

#include <cstdint>
#include <vector>

#include "platform/util/ListenerList.h"

namespace platform {
class DisplayRoot;
}
class IKeyPressed;

// The keys that are down (ascending, each once) and the receivers of every key press and release.
// Receivers hear of a key before the set changes, so during onKeyDown the key is not yet down.
//
// Receivers are plain pointers: a receiver unsubscribes before it dies. A receiver may subscribe
// or unsubscribe during a delivery: the delivery walks a snapshot by ListenerList's rule and skips receivers
// removed meanwhile.
//
// A singleton: getInstance() builds it on first use.
class Q3VX_InputKeyboard {
    struct Lock {
        explicit Lock() = default;
    };

public:
    static Q3VX_InputKeyboard& getInstance();

    explicit Q3VX_InputKeyboard(const Lock* lock = nullptr);
    Q3VX_InputKeyboard(const Q3VX_InputKeyboard&) = delete;
    Q3VX_InputKeyboard& operator=(const Q3VX_InputKeyboard&) = delete;

    // The first call listens on the display root for key events; later calls do nothing.
    void init(platform::DisplayRoot* stage);

    void suscribe(IKeyPressed* receiver);
    void unsuscribe(IKeyPressed* receiver);

    bool isKeyDown(std::uint32_t keyCode) const;
    // Whether every key of the list is down; true for an empty list.
    bool isComboDown(const std::vector<std::uint32_t>& keyCodes) const;
    void clearKeys() { _keys.clear(); }
    std::vector<std::uint32_t> getPressedKeys() const { return _keys; }

    // Entry points of the display root's key events (also used by tests without a root).
    void onKeyDown(std::uint32_t keyCode);
    void onKeyUp(std::uint32_t keyCode);

private:
    template <class F>
    void deliver(F call);

    platform::DisplayRoot* _stage = nullptr;
    std::vector<std::uint32_t> _keys;
    platform::ListenerList<IKeyPressed*> _suscribers;
};
