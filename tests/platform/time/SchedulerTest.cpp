/*
 * Pins down the timing contract of the shared Scheduler: timers, frame listeners, posted tasks,
 * the wake handler and the wait until the next work. The fixture puts the instance on the virtual
 * clock before each test, so advance() moves time and the names and times that callbacks append to
 * the trace can be compared exactly. One test switches to the real clock and therefore checks
 * ranges. The tests with a worker thread join it before they read its results.
 */
#include "platform/time/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance outlives each test, so whatever an earlier test left scheduled would fire
        // in this one without the reset.
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override {
        // reset() keeps the wake handler, so it is removed by hand. A handler left behind would
        // refer to locals of a test that has ended.
        _scheduler.setWakeHandler({});
        _scheduler.reset();
    }

    Scheduler& _scheduler = Scheduler::instance();
    std::vector<std::string> _trace;

    // Called inside a callback, now() gives the time the callback was due, not the target of
    // advance(), which is what makes entries such as "once45@45" exact.
    void record(const std::string& what) { _trace.push_back(what + "@" + std::to_string(_scheduler.now())); }
};

TEST_F(SchedulerTest, FiresEverythingDueInTimeOrderAtItsExactTime) {
    _scheduler.setInterval(30, [&] { record("every30"); });
    _scheduler.setTimeout(45, [&] { record("once45"); });
    // Due at 30 like the first tick of the interval but added after it, so it comes second in the
    // trace.
    _scheduler.setTimeout(30, [&] { record("once30"); });
    _scheduler.advance(100);
    std::vector<std::string> expected{"every30@30", "once30@30", "once45@45", "every30@60", "every30@90"};
    EXPECT_EQ(_trace, expected);
    // The clock ends at the target of advance(), not at the last timer fired (90).
    EXPECT_EQ(_scheduler.now(), 100);
}

TEST_F(SchedulerTest, FramesRunSixtyTimesASecondAfterTheTimersOfTheirInstant) {
    int frames = 0;
    std::int64_t firstFrameMs = -1;
    _scheduler.addFrameListener([&](std::int64_t nowMs) {
        if (frames++ == 0) {
            firstFrameMs = nowMs;
        }
        record("frame");
    });
    _scheduler.setTimeout(50, [&] { record("timer"); });  // frame 3 is due at 50 ms as well
    _scheduler.advance(1000);
    // Frames fall every 1000/60 ms, at 16, 33 and 50 ms in whole milliseconds, and the sixtieth at
    // 1000 still counts: the end of the advance is included.
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(firstFrameMs, 16);
    EXPECT_EQ(_trace[2], "timer@50");
    EXPECT_EQ(_trace[3], "frame@50");
}

TEST_F(SchedulerTest, FirstFrameListenerAddedLateGetsNoBacklog) {
    _scheduler.advance(10'000);
    int frames = 0;
    _scheduler.addFrameListener([&](std::int64_t) { ++frames; });
    _scheduler.advance(100);
    // From 10,000 to 10,100 ms six frames fall due. The 600 of the first ten seconds are not made
    // up.
    EXPECT_EQ(frames, 6);
}

TEST_F(SchedulerTest, CallbacksMayCancelAndScheduleDuringAPass) {
    // Captured by reference, since the id is assigned only after the first callback has been
    // created.
    Scheduler::Id later = 0;
    _scheduler.setTimeout(10, [&] {
        record("first");
        _scheduler.cancel(later);
        // A delay of 0 set during a pass is due at once, so it runs in the same pass and at the
        // same time, 10.
        _scheduler.setTimeout(0, [&] { record("scheduledNow"); });
    });
    later = _scheduler.setTimeout(20, [&] { record("cancelled"); });
    Scheduler::Id repeating = 0;
    repeating = _scheduler.setInterval(25, [&] {
        record("selfCancel");
        // Cancelling itself from its own first run, at 25, prevents the ticks at 50, 75 and 100.
        _scheduler.cancel(repeating);
    });
    _scheduler.advance(100);
    std::vector<std::string> expected{"first@10", "scheduledNow@10", "selfCancel@25"};
    EXPECT_EQ(_trace, expected);
    EXPECT_FALSE(_scheduler.isScheduled(repeating));
}

TEST_F(SchedulerTest, SetPeriodRestartsFromNow) {
    Scheduler::Id timer = _scheduler.setInterval(100, [&] { record("tick"); });
    _scheduler.advance(30);
    EXPECT_TRUE(_scheduler.setPeriod(timer, 20));
    // The new period counts from 30, so ticks come at 50 and 70. The next would be at 90, past the
    // end at 75, and the old due time of 100 no longer applies.
    _scheduler.advance(45);
    std::vector<std::string> expected{"tick@50", "tick@70"};
    EXPECT_EQ(_trace, expected);
}

TEST_F(SchedulerTest, BadArgumentsReturnFailureValues) {
    // An id of 0 stands for a refused timer or listener, so real ids are never 0.
    EXPECT_EQ(_scheduler.setInterval(0, [] {}), 0u);
    EXPECT_EQ(_scheduler.setInterval(-5, [] {}), 0u);
    EXPECT_EQ(_scheduler.setTimeout(10, nullptr), 0u);
    EXPECT_EQ(_scheduler.addFrameListener(nullptr), 0u);
    EXPECT_FALSE(_scheduler.cancel(12345));
    EXPECT_FALSE(_scheduler.removeFrameListener(12345));
    Scheduler::Id once = _scheduler.setTimeout(10, [] {});
    EXPECT_FALSE(_scheduler.setPeriod(once, 10));  // a one-shot timer has no period
    EXPECT_FALSE(_scheduler.post(nullptr));
}

TEST_F(SchedulerTest, TasksPostedFromOtherThreadsRunOnTheMainThreadInOrder) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            _scheduler.post([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    worker.join();
    // Posting only queues: nothing has run by the time the worker is joined. The tasks run in
    // runDue() on this thread, so `order` needs no lock.
    EXPECT_EQ(_scheduler.pendingPosts(), 100u);
    EXPECT_EQ(_scheduler.microsUntilNext(), 0);
    _scheduler.runDue();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
    }
    EXPECT_TRUE(allOnMain);
}

TEST_F(SchedulerTest, PostWakesTheLoopFromThePostingThreadOnceTheTaskIsQueued) {
    std::atomic<int> wakes{0};
    std::atomic<bool> queuedBeforeWake{true}, onPostingThread{true};
    std::thread::id poster;
    // pendingPosts() takes the scheduler's lock: the handler runs outside it.
    _scheduler.setWakeHandler([&] {
        ++wakes;
        queuedBeforeWake = queuedBeforeWake && _scheduler.pendingPosts() > 0;
        onPostingThread = onPostingThread && std::this_thread::get_id() == poster;
    });
    std::thread worker([&] {
        // Written before the post, on the thread that then runs the handler, so the comparison
        // there is not a race.
        poster = std::this_thread::get_id();
        _scheduler.post([] {});
        _scheduler.post(nullptr);  // refused: no wake
    });
    worker.join();
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(queuedBeforeWake);
    EXPECT_TRUE(onPostingThread);

    _scheduler.reset();  // keeps the handler
    poster = std::this_thread::get_id();
    _scheduler.post([] {});
    EXPECT_EQ(wakes, 2);
    _scheduler.setWakeHandler({});
    _scheduler.post([] {});
    // With an empty handler a post still queues its task but wakes nobody, so the count stays at
    // 2.
    EXPECT_EQ(wakes, 2);
}

TEST_F(SchedulerTest, MicrosUntilNextTellsTheWaitForTheEarliestWork) {
    // The largest value means there is nothing to wait for.
    EXPECT_EQ(_scheduler.microsUntilNext(), INT64_MAX);
    _scheduler.setTimeout(5, [] {});
    EXPECT_EQ(_scheduler.microsUntilNext(), 5000);
    _scheduler.addFrameListener([](std::int64_t) {});
    EXPECT_EQ(_scheduler.microsUntilNext(), 5000);
    _scheduler.advance(6);
    // The timer at 5 ms has fired, which leaves the first frame at 16,666 µs. With 6,000 µs gone,
    // 10,666 remain.
    EXPECT_EQ(_scheduler.microsUntilNext(), 16'666 - 6000);
}

TEST_F(SchedulerTest, SkipToNextMakesTheRealClockReachTheNextTimerAtOnce) {
    _scheduler.useRealClock();
    EXPECT_EQ(_scheduler.skipToNext(17'000), 0);  // nothing scheduled: nothing to bring forward
    bool fired = false;
    _scheduler.setTimeout(5, [&fired] { fired = true; });
    _scheduler.setTimeout(60'000, [] {});
    // The result is the time brought forward, in microseconds. Real time has passed since the
    // timer was set, so it may be a little under 5,000.
    EXPECT_LE(_scheduler.skipToNext(17'000), 5'000);
    EXPECT_EQ(_scheduler.microsUntilNext(), 0);
    _scheduler.runDue();
    EXPECT_TRUE(fired);
    // The later timer is brought forward by no more than the limit.
    EXPECT_EQ(_scheduler.skipToNext(17'000), 17'000);
    // 17,000 µs are 17 ms, so at most 59,983 ms remain. The extra second in the lower bound covers
    // the first skip and the time the test itself takes.
    EXPECT_LE(_scheduler.microsUntilNext(), (60'000 - 17) * 1000);
    EXPECT_GT(_scheduler.microsUntilNext(), (60'000 - 17 - 1000) * 1000);
}

TEST_F(SchedulerTest, SkipToNextLeavesTheVirtualClockToAdvance) {
    _scheduler.setTimeout(5, [] {});
    EXPECT_EQ(_scheduler.skipToNext(17'000), 0);
    EXPECT_EQ(_scheduler.now(), 0);
    EXPECT_EQ(_scheduler.microsUntilNext(), 5000);
}

TEST_F(SchedulerTest, RedrawRequestIsTakenOnce) {
    _scheduler.requestRedraw();
    EXPECT_TRUE(_scheduler.takeRedrawRequest());
    EXPECT_FALSE(_scheduler.takeRedrawRequest());
}

// A timer held by a handle runs until the handle is dropped; a refused timer gives an empty handle.
TEST_F(SchedulerTest, TimerHandlesCancelTheirTimerWhenDropped) {
    {
        Subscription every = _scheduler.every(10, [this] { record("every"); });
        Subscription after = _scheduler.after(15, [this] { record("after"); });
        _scheduler.advance(20);
        // Due at 25, but its handle is dropped at 20 when the block ends, so it never runs.
        // `every` likewise stops after its tick at 20.
        Subscription later = _scheduler.after(5, [this] { record("later"); });
        EXPECT_FALSE(_scheduler.every(0, [this] { record("never"); }).active());
    }
    _scheduler.advance(100);
    EXPECT_EQ(_trace, (std::vector<std::string>{"every@10", "after@15", "every@20"}));
}

}  // namespace
}  // namespace platform
