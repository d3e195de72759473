#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/util/ListenerList.h"
#include "platform/util/Subscription.h"

namespace platform {

// The one scheduler of the process: millisecond timers, display-frame ticks at 60 Hz and tasks
// posted from other threads, all run on the main thread.
//
// Two clocks: the real clock (a window back end calls runDue() from its event loop) and a virtual
// clock that starts at 0 and moves only when advance() is called. advance() fires everything that
// falls due, in time order, at its exact time: a timer due at 48 ms sees now() == 48. Timers due
// at the same instant fire in the order they were scheduled; frame ticks at an instant run after
// the timers of that instant.
//
// Callbacks may schedule and cancel freely: a timer cancelled before its turn does not fire, and
// one scheduled during a pass for an instant already passed fires in the same advance() call.
// Bad arguments (a negative or zero period, an unknown id) return a failure value; nothing throws.
class Scheduler {
public:
    using Id = std::uint64_t;
    using Task = std::function<void()>;
    using FrameCallback = std::function<void(std::int64_t nowMs)>;

    static constexpr int FRAME_RATE = 60;

    static Scheduler& instance();

    // Replaces the clock; tests call useVirtualClock() before anything is scheduled.
    void useVirtualClock();
    void useRealClock();
    bool isVirtual() const { return _virtual; }

    // Milliseconds since the clock started.
    std::int64_t now() const;
    std::int64_t nowMicros() const;

    // Repeating timer; returns 0 when the period is not positive.
    Id setInterval(std::int64_t periodMs, Task task);
    // One-shot timer; a negative delay is taken as 0.
    Id setTimeout(std::int64_t delayMs, Task task);
    // Changes the period of a repeating timer; its next firing is one new period after now.
    bool setPeriod(Id timer, std::int64_t periodMs);
    bool cancel(Id timer);
    bool isScheduled(Id timer) const;
    // The same timers held by a handle: dropping it cancels the timer. A refused timer gives an
    // empty handle.
    Subscription every(std::int64_t periodMs, Task task);
    Subscription after(std::int64_t delayMs, Task task);

    // Display-frame ticks, 60 a second; the callback receives now(). Listeners are walked by
    // ListenerList's rule: one added during a frame waits for the next.
    Id addFrameListener(FrameCallback callback);
    bool removeFrameListener(Id listener);

    // Thread-safe: queues a task for the main thread. Returns false for an empty task.
    // After queueing, post() calls the wake handler (outside the scheduler's lock, on the posting
    // thread), so that a loop sleeping on something else than waitForWork() can wake at once.
    bool post(Task task);
    // Thread-safe: the handler post() calls; an empty function removes it. The handler must be
    // safe to call from any thread and must not call post() itself. A handler being replaced may
    // still be running on another thread when this returns. reset() keeps it.
    void setWakeHandler(std::function<void()> handler);
    // Number of posted tasks not yet run.
    std::size_t pendingPosts() const;

    // Asks the back end to redraw right after the current event.
    void requestRedraw() { _redrawRequested = true; }
    bool takeRedrawRequest();

    // Virtual clock: moves time forward by `ms`, running every timer, frame and posted task due.
    void advance(std::int64_t ms);
    // Runs the posted tasks and everything due at the current time (either clock).
    void runDue();
    // Microseconds until the next timer or frame is due (0 when something is due or posted).
    std::int64_t microsUntilNext() const;
    // Real clock: moves the clock forward to the next timer or frame, by at most `maxMicros`, so
    // that it is due now; everything scheduled keeps its distance to it. A window does this while
    // its stage is still empty, where waiting for the app's first tick would only hold back its
    // first frame. Returns the microseconds skipped (0 on the virtual clock, which only advance()
    // moves, and when nothing is scheduled).
    std::int64_t skipToNext(std::int64_t maxMicros);
    // Wakes a thread sleeping in waitForWork() (called by post()).
    void waitForWork(std::int64_t maxMicros);

    // Drops every timer, frame listener and posted task; used by tests and on shutdown.
    void reset();

private:
    struct Entry {
        Task task;
        std::int64_t periodUs = 0;  // 0 for a one-shot timer
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;  // due time in µs, scheduling sequence

    Scheduler() = default;
    void runPosted();
    void runUntil(std::int64_t targetUs);
    bool runNextDue(std::int64_t limitUs);
    std::int64_t nextFrameUs() const;
    void schedule(Id id, std::int64_t dueUs);
    static Subscription handleFor(Id timer);

    bool _virtual = false;
    std::int64_t _virtualNowUs = 0;
    std::int64_t _realStartUs = 0;
    bool _redrawRequested = false;

    Id _nextId = 1;
    std::uint64_t _sequence = 0;
    std::map<Id, Entry> _timers;
    std::map<Key, Id> _queue;
    std::map<Id, Key> _dueOf;

    ListenerList<FrameCallback> _frameListeners;
    std::int64_t _frameIndex = 1;  // the next frame to run

    mutable std::mutex _postMutex;
    std::vector<Task> _posted;
    std::condition_variable _wake;
    // Copied under the lock and called outside it, so that a handler may take its own locks.
    std::shared_ptr<const std::function<void()>> _wakeHandler;
};

}  // namespace platform
