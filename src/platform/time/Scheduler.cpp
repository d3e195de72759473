/*
 * Runs timers, frame listeners and posted tasks on the thread that calls advance() or runDue(),
 * against a real or a virtual clock kept in microseconds. A timer's task and period are in
 * _timers, its place in time is in _queue, and _dueOf leads from the id back to that place; the
 * three have to change together. runUntil() takes the earliest timer or frame each time and runs
 * posted tasks in between. _postMutex guards only the posted tasks and the wake handler, so other
 * threads should hand work over through post().
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

std::int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Each due time is computed from the index and not by adding a rounded length, so rounding does
// not build up. At a rate of 60, frames 1, 2 and 3 are due at 16666, 33333 and 50000.
constexpr std::int64_t frameDueUs(std::int64_t frameIndex) {
    return frameIndex * 1'000'000 / Scheduler::FRAME_RATE;
}

}  // namespace

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

// Timers already queued keep their due times, which from now on are measured against the new clock
// starting at 0. The same holds for useRealClock().
void Scheduler::useVirtualClock() {
    _virtual = true;
    _virtualNowUs = 0;
    _frameIndex = 1;
}

void Scheduler::useRealClock() {
    _virtual = false;
    _realStartUs = steadyMicros();
    _frameIndex = 1;
}

std::int64_t Scheduler::nowMicros() const {
    if (_virtual) {
        return _virtualNowUs;
    }
    // A start of 0 means that the real clock has not been started; the first reading starts it, so
    // time begins near 0.
    if (_realStartUs == 0) {
        const_cast<Scheduler*>(this)->_realStartUs = steadyMicros();
    }
    return steadyMicros() - _realStartUs;
}

std::int64_t Scheduler::now() const {
    return nowMicros() / 1000;
}

// The sequence number keeps keys unique when two timers are due in the same microsecond, and makes
// them run in the order they were scheduled.
void Scheduler::schedule(Id id, std::int64_t dueUs) {
    Key key{dueUs, _sequence++};
    _queue[key] = id;
    _dueOf[id] = key;
}

Scheduler::Id Scheduler::setInterval(std::int64_t periodMs, Task task) {
    if (periodMs <= 0 || !task) {
        return 0;
    }
    Id id = _nextId++;
    _timers[id] = Entry{std::move(task), periodMs * 1000};
    schedule(id, nowMicros() + periodMs * 1000);
    return id;
}

Scheduler::Id Scheduler::setTimeout(std::int64_t delayMs, Task task) {
    if (!task) {
        return 0;
    }
    Id id = _nextId++;
    // A period of 0 marks a timer that runs once; runNextDue() and setPeriod() go by it.
    _timers[id] = Entry{std::move(task), 0};
    schedule(id, nowMicros() + std::max<std::int64_t>(delayMs, 0) * 1000);
    return id;
}

// Starts a full new period from now and discards the time already waited. Timers that run once are
// refused.
bool Scheduler::setPeriod(Id timer, std::int64_t periodMs) {
    auto entry = _timers.find(timer);
    if (entry == _timers.end() || entry->second.periodUs == 0 || periodMs <= 0) {
        return false;
    }
    entry->second.periodUs = periodMs * 1000;
    auto due = _dueOf.find(timer);
    if (due != _dueOf.end()) {
        _queue.erase(due->second);
        _dueOf.erase(due);
    }
    schedule(timer, nowMicros() + periodMs * 1000);
    return true;
}

// A task may cancel its own timer. A repeating one is already queued again by then and is taken
// out here; one that runs once is already gone, so the answer is false.
bool Scheduler::cancel(Id timer) {
    if (_timers.erase(timer) == 0) {
        return false;
    }
    auto due = _dueOf.find(timer);
    if (due != _dueOf.end()) {
        _queue.erase(due->second);
        _dueOf.erase(due);
    }
    return true;
}

bool Scheduler::isScheduled(Id timer) const {
    return _timers.count(timer) != 0;
}

Scheduler::Id Scheduler::addFrameListener(FrameCallback callback) {
    if (!callback) {
        return 0;
    }
    // With a rate of 60 and the clock at 1000000, the index becomes 61, due at 1016666.
    if (_frameListeners.empty()) {
        // Frames are not counted while nobody listens, so the first listener starts at the next
        // frame after now instead of receiving a burst of the frames it missed.
        _frameIndex = nowMicros() * FRAME_RATE / 1'000'000 + 1;
    }
    return _frameListeners.add(std::move(callback));
}

bool Scheduler::removeFrameListener(Id listener) {
    return _frameListeners.remove(listener);
}

Subscription Scheduler::every(std::int64_t periodMs, Task task) {
    return handleFor(setInterval(periodMs, std::move(task)));
}

Subscription Scheduler::after(std::int64_t delayMs, Task task) {
    return handleFor(setTimeout(delayMs, std::move(task)));
}

Subscription Scheduler::handleFor(Id timer) {
    // The scheduler lives as long as the process and never reuses an id, so the id alone is safe.
    if (timer == 0)
        return {};
    return Subscription([timer] { instance().cancel(timer); });
}

bool Scheduler::post(Task task) {
    if (!task) {
        return false;
    }
    // The handler is copied under the lock and called after it is released. It may therefore call
    // post() or setWakeHandler() without a deadlock, and the shared pointer keeps it alive if
    // another thread replaces it meanwhile.
    std::shared_ptr<const std::function<void()>> wake;
    {
        std::lock_guard lock(_postMutex);
        _posted.push_back(std::move(task));
        wake = _wakeHandler;
    }
    _wake.notify_all();
    if (wake) {
        (*wake)();
    }
    return true;
}

void Scheduler::setWakeHandler(std::function<void()> handler) {
    auto shared = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
    std::lock_guard lock(_postMutex);
    _wakeHandler = std::move(shared);
}

std::size_t Scheduler::pendingPosts() const {
    std::lock_guard lock(_postMutex);
    return _posted.size();
}

bool Scheduler::takeRedrawRequest() {
    bool requested = _redrawRequested;
    _redrawRequested = false;
    return requested;
}

void Scheduler::runPosted() {
    std::vector<Task> tasks;
    {
        std::lock_guard lock(_postMutex);
        // Taking the whole batch lets tasks run without the lock, so they may post again; what
        // they post waits for the next call.
        tasks.swap(_posted);
    }
    for (auto& task : tasks) {
        task();
    }
}

std::int64_t Scheduler::nextFrameUs() const {
    return frameDueUs(_frameIndex);
}

// Runs the earliest timer or frame due at or before limitUs; false when nothing is due.
bool Scheduler::runNextDue(std::int64_t limitUs) {
    std::int64_t timerUs = _queue.empty() ? INT64_MAX : _queue.begin()->first.first;
    std::int64_t frameUs = _frameListeners.empty() ? INT64_MAX : nextFrameUs();
    if (timerUs > limitUs && frameUs > limitUs) {
        return false;
    }
    // When both are due at the same moment, the timer runs before the frame.
    if (timerUs <= frameUs) {
        if (_virtual) {
            // An overdue timer must not turn the virtual clock back, hence the maximum.
            _virtualNowUs = std::max(_virtualNowUs, timerUs);
        }
        auto first = _queue.begin();
        Id id = first->second;
        _queue.erase(first);
        _dueOf.erase(id);
        auto entry = _timers.find(id);
        // The task is copied because it may cancel its own timer, which would destroy the stored
        // function while it runs.
        Task task = entry->second.task;
        if (entry->second.periodUs > 0) {
            // The next run is counted from the due time and not from now, so a repeating timer
            // does not drift and makes up for missed runs. With a period of 10 ms and a limit of
            // 35 ms, it runs for 10, 20 and 30 and is then due at 40.
            schedule(id, timerUs + entry->second.periodUs);
        } else {
            _timers.erase(entry);
        }
        task();
        return true;
    }
    if (_virtual) {
        _virtualNowUs = std::max(_virtualNowUs, frameUs);
    } else {
        // A real clock that fell behind skips the missed frames instead of running a backlog.
        std::int64_t nowUs = nowMicros();
        // At a rate of 60, with frame 3 next and the clock at 120000, the index moves on to 7 (due
        // at 116666). The listeners are called once, and frame 8 comes next.
        while (frameDueUs(_frameIndex + 1) <= nowUs) {
            ++_frameIndex;
        }
    }
    ++_frameIndex;
    std::int64_t nowMs = now();
    // Listeners added during the pass wait for the next frame; removed ones are skipped.
    _frameListeners.dispatch(nowMs);
    return true;
}

void Scheduler::runUntil(std::int64_t targetUs) {
    runPosted();
    while (runNextDue(targetUs)) {
        runPosted();
    }
}

void Scheduler::advance(std::int64_t ms) {
    if (!_virtual || ms < 0) {
        runDue();
        return;
    }
    std::int64_t targetUs = _virtualNowUs + ms * 1000;
    runUntil(targetUs);
    // The last timer or frame may have been earlier than the target, so the clock is moved the
    // rest of the way. Tasks still posted then see the full time.
    _virtualNowUs = targetUs;
    runPosted();
}

void Scheduler::runDue() {
    if (_virtual) {
        runUntil(_virtualNowUs);
        return;
    }
    runUntil(nowMicros());
}

// Gives 0 when posted work waits or something is overdue, and INT64_MAX when there is nothing to
// wait for.
std::int64_t Scheduler::microsUntilNext() const {
    if (pendingPosts() > 0) {
        return 0;
    }
    std::int64_t next = INT64_MAX;
    if (!_queue.empty()) {
        next = _queue.begin()->first.first;
    }
    if (!_frameListeners.empty()) {
        next = std::min(next, nextFrameUs());
    }
    if (next == INT64_MAX) {
        return INT64_MAX;
    }
    return std::max<std::int64_t>(0, next - nowMicros());
}

std::int64_t Scheduler::skipToNext(std::int64_t maxMicros) {
    if (_virtual || maxMicros <= 0) {
        return 0;
    }
    const std::int64_t untilUs = microsUntilNext();
    if (untilUs == INT64_MAX) {
        return 0;  // nothing to bring forward
    }
    const std::int64_t skipUs = std::min(untilUs, maxMicros);
    // Moving the start back makes the clock read later by the same amount. If the next item is
    // 500000 away and the maximum is 200000, the clock jumps 200000 and the item is still 300000
    // away.
    _realStartUs -= skipUs;
    return skipUs;
}

void Scheduler::waitForWork(std::int64_t maxMicros) {
    std::unique_lock lock(_postMutex);
    if (!_posted.empty() || maxMicros <= 0) {
        return;
    }
    // Only a posted task ends the wait early, a timer coming due does not, so maxMicros should not
    // exceed the time to the next one. The condition also catches wakeups without cause.
    _wake.wait_for(lock, std::chrono::microseconds(maxMicros), [this] { return !_posted.empty(); });
}

// The clock, the wake handler and the id counter are kept. Because ids go on counting, a
// Subscription from before the reset cannot cancel a timer made after it.
void Scheduler::reset() {
    _timers.clear();
    _queue.clear();
    _dueOf.clear();
    _frameListeners.clear();
    _frameIndex = 1;
    _redrawRequested = false;
    std::lock_guard lock(_postMutex);
    _posted.clear();
}

}  // namespace platform
