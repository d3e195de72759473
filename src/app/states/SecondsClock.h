#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/util/Subscription.h"

// A clock of whole seconds on the scheduler, the one every timed screen shows. start() begins the
// ticks one second from now (nothing when it runs already), stop() ends them and keeps the count,
// so a later start() resumes from the same second. Each tick adds one second and then tells the
// owner the new count. The timer is held by a handle, so dropping the clock stops it.
class SecondsClock {
public:
    static constexpr std::int64_t TICK_MS = 1000;
    using Tick = std::function<void(std::int32_t seconds)>;

    explicit SecondsClock(Tick onTick = {}) : _onTick(std::move(onTick)) {}
    SecondsClock(const SecondsClock&) = delete;
    SecondsClock& operator=(const SecondsClock&) = delete;

    void setOnTick(Tick onTick) { _onTick = std::move(onTick); }
    void start();
    void stop() { _timer.end(); }
    bool running() const { return _timer.active(); }
    std::int32_t seconds() const { return _seconds; }

    // One second, as the timer runs it (also for a caller that drives the clock itself).
    void tick();

private:
    Tick _onTick;
    std::int32_t _seconds = 0;
    platform::Subscription _timer;
};
