#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayContainer.h"
#include "platform/time/Scheduler.h"
#include "platform/util/Subscription.h"

// A transparent cover of the whole design area on top of the stage's INTERFACE layer, above
// everything the app shows, that takes every pointer event landing on it: nothing beneath is
// pressed, released, clicked or scrolled while it is up. It holds the keyboard's focus ring too:
// with nothing reachable inside it, Tab finds nothing and the ring stays hidden until it drops.
//
// raise(ms) keeps it up for at least `ms` milliseconds and, after that, until no press is held:
// a press that began before it rose, or on it, is released on the guard as well, never on a
// control beneath (buttons act on a release without having seen its press). raise(0) with no press
// held does nothing. Raising it again while it is up extends it to the later end.
class PointerGuard {
public:
    explicit PointerGuard(const std::string& name);
    ~PointerGuard();
    PointerGuard(const PointerGuard&) = delete;
    PointerGuard& operator=(const PointerGuard&) = delete;

    // A transparent container over the whole design area that keeps every pointer event landing on
    // it from going further; listeners of the caller's own on it still hear them.
    static std::shared_ptr<platform::DisplayContainer> makeCover(const std::string& name);

    void raise(std::int64_t ms = 0);
    void drop();
    bool isRaised() const { return _cover->parent() != nullptr; }
    const std::shared_ptr<platform::DisplayContainer>& cover() const { return _cover; }

private:
    // Drops the guard once its time is over and no press is held.
    void dropWhenDone();
    void cancelTimer();

    std::shared_ptr<platform::DisplayContainer> _cover;
    platform::Subscription _focusScope;
    platform::Scheduler::Id _timer = 0;
    std::int64_t _until = 0;  // on the scheduler's clock
};
