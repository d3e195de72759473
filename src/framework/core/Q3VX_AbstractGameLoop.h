#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/core/Q3VX_AbstractStateParameters.h"
#include "framework/core/Q3VX_StateClass.h"
#include "platform/time/Scheduler.h"

// The fixed-rate game loop: a repeating platform timer whose period is
// Q3VX_UtilsConverter::frameToMillosecondInOneSecond of the ticks per second (16 ms at 60). Each
// timer event runs one tick unless the loop is paused, and always asks for a redraw right after it.
//
// A tick, in this order: a pending state change (the old state's destroy(), then the new state's
// construction and create()); the current state's update() and updateProgress(); the pointer
// input's update(); every subscribed element, walked on a copy of the list; the loop's own update().
// changeState only records a request, so screens change only between ticks, and the last request
// before a tick wins.
//
// Build a loop with build<Loop>(args): it constructs the loop, starts its timer, installs the
// placeholder state, hands play, pause and the single step to the console and, last, runs create(),
// where a subclass requests its first state. A base constructor cannot call an override, hence the
// factory. The timer and the console hold weak handles, so a dead loop is never called.
//
// A subclass replaces create() and update().
class Q3VX_AbstractGameLoop : public ICommonBehaviour,
                              public std::enable_shared_from_this<Q3VX_AbstractGameLoop> {
public:
    static constexpr std::int32_t DEFAULT_FRAME_RATE = 24;

    template <class Loop, class... Args>
    static std::shared_ptr<Loop> build(Args&&... args) {
        auto loop = std::make_shared<Loop>(std::forward<Args>(args)...);
        loop->start();
        return loop;
    }

    // A negative or zero rate gives a loop without a timer; it ticks only through the single step.
    explicit Q3VX_AbstractGameLoop(std::int32_t framesPerSecond = DEFAULT_FRAME_RATE);
    ~Q3VX_AbstractGameLoop() override;
    Q3VX_AbstractGameLoop(const Q3VX_AbstractGameLoop&) = delete;
    Q3VX_AbstractGameLoop& operator=(const Q3VX_AbstractGameLoop&) = delete;

    // The loop's own per-tick hook, run last in every tick. Empty in the base class.
    void update() override {}
    // Stops and discards the timer and empties the subscribed list (last to first). The current
    // state is not destroyed.
    void destroy() override;

    // Requests a change to a state of that class, built with `params` (the loop's default record
    // when none is given) at the start of the next tick. A later request before that tick replaces
    // this one entirely.
    void changeState(const Q3VX_StateClass& stateClass,
                     std::shared_ptr<Q3VX_AbstractStateParameters> params = nullptr);
    void play() { _pause = false; }
    void pause() { _pause = true; }
    bool isPaused() const { return _pause; }

    std::uint32_t frameRate() const { return _frameRate; }
    // Stores the rate and, if the timer exists, gives it the matching period. A rate without a
    // period (0) is logged by the converter and leaves the period as it was.
    void setFrameRate(std::uint32_t value);

    const std::shared_ptr<Q3VX_AbstractState>& currentState() const { return _currentState; }
    bool hasPendingChange() const { return _newState.has_value(); }
    // The timer's period in milliseconds, or 0 when there is no timer.
    std::int64_t timerPeriod() const;

    // The elements updated on every tick of every loop, in subscription order. The list holds weak
    // handles: an element that dies is skipped and dropped.
    static bool suscribeElement(const std::shared_ptr<ICommonBehaviour>& element);
    static bool unsuscribeElement(const std::shared_ptr<ICommonBehaviour>& element);

protected:
    // Called last by build(). Empty in the base class; the app's loop requests its first state here.
    virtual void create() {}

private:
    void start();
    // One whole tick, paused or not; handed to the console as its single step.
    void nextFrame();
    void onTimer();
    void performChange();
    static std::int64_t periodFor(std::uint32_t frames);

    using ElementList = std::vector<std::weak_ptr<ICommonBehaviour>>;
    static std::unique_ptr<ElementList> _suscribeElements;

    std::uint32_t _frameRate;
    platform::Scheduler::Id _timer = 0;
    std::shared_ptr<Q3VX_AbstractState> _currentState;
    std::shared_ptr<Q3VX_AbstractStateParameters> _defaultParams;
    bool _pause = false;
    std::optional<Q3VX_StateClass> _newState;
    std::shared_ptr<Q3VX_AbstractStateParameters> _newParams;
    // Set when a change destroyed the current state but built no successor: the state stays
    // current and is never destroyed a second time.
    bool _currentDestroyed = false;
    // The pending request already failed to build a state; it stays pending but is not retried
    // until a new request replaces it.
    bool _pendingFailed = false;
};
