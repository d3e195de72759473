/*
 * Counts scheduler ticks, raising the total before the callback so both report the same second.
 */
#include "app/states/SecondsClock.h"

#include "platform/time/Scheduler.h"

void SecondsClock::start() {
    if (!running())
        _timer = platform::Scheduler::instance().every(TICK_MS, [this] { tick(); });
}

void SecondsClock::tick() {
    ++_seconds;
    if (_onTick)
        _onTick(_seconds);
}
