#pragma once

#include <memory>
#include <vector>

#include "platform/time/Scheduler.h"

// The console's panes rebuild their row buttons on every refresh, and a refresh can start inside
// the callback of one of those buttons (a log issued while a row opens its window). Rows are
// therefore destroyed at once, so that they stop responding, but freed only after the current event,
// when no callback of theirs can still be running. All rows retired before that moment wait in one
// batch, freed by one zero-delay timer.
class Q3VX_ConsoleDeferredRelease {
public:
    template <class T>
    static void release(std::vector<std::shared_ptr<T>>& items) {
        if (items.empty())
            return;
        for (const auto& item : items)
            if (item)
                item->destroy();
        Batch& batch = pending();
        auto& scheduler = platform::Scheduler::instance();
        // A reset scheduler drops the timer: the batch then waits for a new one.
        if (!batch.timer || !scheduler.isScheduled(batch.timer))
            batch.timer = scheduler.setTimeout(0, [] {
                Batch& due = pending();
                std::vector<std::shared_ptr<void>> freed = std::move(due.items);
                due.items.clear();
                due.timer = 0;
            });
        batch.items.insert(batch.items.end(), items.begin(), items.end());
        items.clear();
    }

private:
    struct Batch {
        std::vector<std::shared_ptr<void>> items;
        platform::Scheduler::Id timer = 0;
    };
    static Batch& pending() {
        // Never destroyed: rows still waiting at exit must not be freed after the stage they sit on.
        static Batch* batch = new Batch;
        return *batch;
    }
};
