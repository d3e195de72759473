/*
 * Hears key presses on the real stage's root and turns each page key into a step of +1 or -1 for
 * the callback. The constructor subscribes, and onKey() filters each press through direction()
 * before it calls back.
 */
#include "app/ui/PageKeys.h"

#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"

PageKeys::PageKeys(Turn turn) : _turn(std::move(turn)) {
    platform::DisplayRoot* root = Q3VX_Stage::getInstance().realStage();
    // Without a real stage nothing is subscribed and the callback never runs.
    if (!root)
        return;
    _listening = root->listen(platform::EventType::KEY_DOWN, [this](platform::Event& event) {
        if (auto* key = dynamic_cast<platform::KeyEvent*>(&event))
            onKey(*key);
    });
}

int PageKeys::direction(unsigned keyCode) {
    switch (keyCode) {
        case Q3VX_KeyCodes::KEY_RIGHT:
        case Q3VX_KeyCodes::KEY_DOWN:
        case Q3VX_KeyCodes::KEY_PGDOWN:
            return 1;
        case Q3VX_KeyCodes::KEY_LEFT:
        case Q3VX_KeyCodes::KEY_UP:
        case Q3VX_KeyCodes::KEY_PGUP:
            return -1;
        default:
            return 0;
    }
}

void PageKeys::onKey(platform::KeyEvent& event) {
    if (event.ctrlKey || event.altKey || event.isDefaultPrevented() || !_turn)
        return;
    const int turn = direction(event.keyCode);
    if (turn == 0)
        return;
    // Marked as taken before the callback runs, so another PageKeys hearing the same press later
    // skips it.
    event.preventDefault();
    _turn(turn);
}
