#pragma once

#include <functional>
#include <memory>

#include "platform/util/Subscription.h"

namespace platform {
class KeyEvent;
}

// Turns the keyboard's page keys into a direction for a screen that shows one page (or card) at a
// time: Right, Down and Page Down give +1, Left, Up and Page Up give -1. Keys are heard on the
// display root while the handle lives; a key typed with Ctrl or Alt held, or one a focused object
// already took (its default prevented), is left alone. Dropping the object stops listening.
class PageKeys {
public:
    using Turn = std::function<void(int direction)>;

    explicit PageKeys(Turn turn);
    PageKeys(const PageKeys&) = delete;
    PageKeys& operator=(const PageKeys&) = delete;

    // The direction of a key code: +1, -1, or 0 for a key that turns no page.
    static int direction(unsigned keyCode);

private:
    void onKey(platform::KeyEvent& event);

    Turn _turn;
    platform::Subscription _listening;
};
