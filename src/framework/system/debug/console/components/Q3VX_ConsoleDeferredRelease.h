#pragma once

#include <memory>
#include <vector>

#include "platform/time/Scheduler.h"

// The console's panes rebuild their row buttons on every refresh, and a refresh can start inside
// the callback of one of those buttons (a log issued while a row opens its window). Rows are
// therefore destroyed at once, so that they stop responding, but freed only after the current event,
// when no callback of theirs can still be running.
class Q3VX_ConsoleDeferredRelease {
public:
    template <class T>
    static void release(std::vector<std::shared_ptr<T>>& items) {
        for (const auto& item : items)
            if (item)
                item->destroy();
        if (items.empty())
            return;
        auto held = std::make_shared<std::vector<std::shared_ptr<T>>>(std::move(items));
        items.clear();
        platform::Scheduler::instance().setTimeout(0, [held] { held->clear(); });
    }
};
