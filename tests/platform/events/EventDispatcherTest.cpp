/*
 * Checks the order in which listeners run and what they may do during a dispatch: stop it, add or
 * remove listeners, or drop the dispatcher's last owner. The tests of event flow use Chain, three
 * nested display objects whose listeners write to one shared log, and compare the whole log, so a
 * missing, extra or misplaced call shows. The others use a bare EventDispatcher or a single box.
 * The phase numbers in the log are 1 for capture, 2 for the target and 3 for bubbling.
 */
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayContainer.h"
#include "platform/display/TestBox.h"

using namespace platform;

namespace {

// top > middle > leaf, each logging "<name>:<phase>" for every listener call.
struct Chain {
    std::shared_ptr<DisplayContainer> top = std::make_shared<DisplayContainer>();
    std::shared_ptr<DisplayContainer> middle = std::make_shared<DisplayContainer>();
    std::shared_ptr<DisplayObject> leaf = test::box(0, 0);
    std::vector<std::string> log;

    Chain() {
        top->addChild(middle);
        middle->addChild(leaf);
    }
    EventDispatcher::ListenerId listen(DisplayObject& o, const std::string& name, bool capture,
                                       std::function<void(Event&)> extra = {}) {
        // The listener captures this, so the Chain must stay in place for as long as its objects
        // dispatch events.
        return o.addEventListener(
            "ping",
            [this, name, extra](Event& e) {
                // The entry is written before extra runs, so extra can tell from log.back() which
                // call it is in.
                log.push_back(name + ":" + std::to_string(int(e.eventPhase())));
                if (extra)
                    extra(e);
            },
            capture);
    }
    void listenAll() {
        for (auto [o, n] : {std::pair<DisplayObject*, const char*>{top.get(), "top"},
                            {middle.get(), "middle"},
                            {leaf.get(), "leaf"}}) {
            listen(*o, n, true);
            listen(*o, n, false);
        }
    }
};

}  // namespace

TEST(EventDispatcherTest, CaptureTargetAndBubbleInOrder) {
    Chain chain;
    chain.listenAll();
    Event bubbling("ping", true);
    chain.leaf->dispatchEvent(bubbling);
    // The leaf appears once although it has two listeners: at the target, the one registered for
    // capture is not called.
    EXPECT_EQ(chain.log, (std::vector<std::string>{"top:1", "middle:1", "leaf:2", "middle:3", "top:3"}));
    EXPECT_EQ(bubbling.target(), chain.leaf.get());
    EXPECT_EQ(bubbling.eventPhase(), EventPhase::NONE);

    chain.log.clear();
    Event flat("ping", false);
    chain.leaf->dispatchEvent(flat);
    // An event that does not bubble still passes down through the ancestors' capture listeners;
    // just the way back up is missing.
    EXPECT_EQ(chain.log, (std::vector<std::string>{"top:1", "middle:1", "leaf:2"}));
}

TEST(EventDispatcherTest, StoppingPropagation) {
    struct Case {
        const char* where;
        bool immediate;
        std::vector<std::string> expected;
    };
    // A plain stop lets the remaining listeners of the current object finish, so "middle:1b" still
    // follows "middle:1". An immediate stop leaves that entry out as well.
    const Case cases[] = {
        {"middle:1", false, {"top:1", "top:1b", "middle:1", "middle:1b"}},
        {"middle:1", true, {"top:1", "top:1b", "middle:1"}},
        {"leaf:2", false, {"top:1", "top:1b", "middle:1", "middle:1b", "leaf:2", "leaf:2b"}},
        {"middle:3",
         false,
         {"top:1", "top:1b", "middle:1", "middle:1b", "leaf:2", "leaf:2b", "middle:3", "middle:3b"}},
        {"middle:3", true, {"top:1", "top:1b", "middle:1", "middle:1b", "leaf:2", "leaf:2b", "middle:3"}},
    };
    for (const Case& tc : cases) {
        Chain chain;
        for (auto [o, n] : {std::pair<DisplayObject*, std::string>{chain.top.get(), "top"},
                            {chain.middle.get(), "middle"},
                            {chain.leaf.get(), "leaf"}}) {
            for (bool capture : {true, false}) {
                // Two listeners per object and phase, so that "immediate" shows.
                chain.listen(*o, n, capture, [&, n](Event& e) {
                    // The same function runs for each object and phase, and the last log entry
                    // picks the one call that stops the event.
                    if (chain.log.back() == tc.where)
                        tc.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
                });
                o->addEventListener(
                    "ping",
                    [&chain, n](Event& e) {
                        chain.log.push_back(n + ":" + std::to_string(int(e.eventPhase())) + "b");
                    },
                    capture);
            }
        }
        Event event("ping", true);
        chain.leaf->dispatchEvent(event);
        EXPECT_EQ(chain.log, tc.expected) << tc.where << (tc.immediate ? " immediate" : "");
    }
}

TEST(EventDispatcherTest, ListenersAddedOrRemovedDuringADispatch) {
    EventDispatcher dispatcher;
    std::vector<std::string> log;
    // The lambdas capture these ids by reference, since the values are known only after
    // registration. They must therefore be declared before the first listener.
    EventDispatcher::ListenerId second = 0, third = 0;
    dispatcher.addEventListener("ping", [&](Event&) {
        log.push_back("first");
        dispatcher.removeEventListener(third);  // later in the same pass: not called
        // A listener added during a pass waits for the next dispatch. The second dispatch adds
        // another one, yet logs "added" once for the same reason.
        dispatcher.addEventListener("ping", [&](Event&) { log.push_back("added"); });
    });
    second = dispatcher.addEventListener("ping", [&](Event&) {
        log.push_back("second");
        dispatcher.removeEventListener(second);  // itself, while running
    });
    third = dispatcher.addEventListener("ping", [&](Event&) { log.push_back("third"); });
    Event event("ping");
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    log.clear();
    Event again("ping");
    dispatcher.dispatchEvent(again);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcherTest, ADispatcherDestroyedByItsListenerCallsNoMore) {
    auto leaf = test::box(0, 0);
    std::weak_ptr<DisplayObject> watch = leaf;
    int calls = 0;
    // Once the listener has reset leaf it is null, so the raw pointer is what the test dispatches
    // through. It must not be used after the dispatch returns.
    auto* raw = leaf.get();
    raw->addEventListener("ping", [&](Event&) {
        ++calls;
        leaf.reset();  // the last owner lets go during the dispatch
    });
    // This listener still runs after the last owner has let go, which brings the count to 2.
    raw->addEventListener("ping", [&](Event&) { ++calls; });
    Event event("ping");
    raw->dispatchEvent(event);
    // The dispatch kept the object alive to its end, then it went away.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(watch.expired());
}

TEST(EventDispatcherTest, PriorityOrderPreventDefaultAndBadListeners) {
    EventDispatcher dispatcher;
    std::vector<int> order;
    dispatcher.addEventListener("ping", [&](Event&) { order.push_back(0); });
    dispatcher.addEventListener(
        "ping", [&](Event&) { order.push_back(5); }, false, 5);
    dispatcher.addEventListener("ping", [&](Event&) { order.push_back(1); });
    dispatcher.addEventListener(
        "ping",
        [&](Event& e) {
            order.push_back(-1);
            e.preventDefault();
        },
        false, -1);
    Event plain("ping");
    EXPECT_TRUE(dispatcher.dispatchEvent(plain));  // not cancelable: preventDefault does nothing
    // Higher priorities run first, and the two listeners of equal priority keep their order of
    // registration, 0 before 1.
    EXPECT_EQ(order, (std::vector<int>{5, 0, 1, -1}));
    Event cancelable("ping", false, true);
    // dispatchEvent returns false when a listener has prevented the default of a cancelable event.
    EXPECT_FALSE(dispatcher.dispatchEvent(cancelable));

    // An id of 0 means that the listener was refused, here for an empty type and then for a null
    // function.
    EXPECT_EQ(dispatcher.addEventListener("", [](Event&) {}), 0u);
    EXPECT_EQ(dispatcher.addEventListener("ping", nullptr), 0u);
    EXPECT_FALSE(dispatcher.removeEventListener(987654));
    dispatcher.removeAllEventListeners("ping");
    EXPECT_FALSE(dispatcher.hasEventListener("ping"));
}

namespace {

// A listener held by a handle goes when the handle is dropped; a handle that outlives its
// dispatcher (one not held by a shared_ptr, as the display root may be) does nothing.
TEST(EventDispatcherHandleTest, DroppingTheHandleRemovesTheListener) {
    auto dispatcher = std::make_unique<EventDispatcher>();
    int calls = 0;
    Subscription kept = dispatcher->listen("ping", [&](Event&) { ++calls; });
    {
        // This handle ends with the block. The first ping adds 1 + 10 and the second, sent after
        // the block, adds 1, which makes 12.
        Subscription dropped = dispatcher->listen("ping", [&](Event&) { calls += 10; });
        Event ping("ping");
        dispatcher->dispatchEvent(ping);
    }
    Event ping("ping");
    dispatcher->dispatchEvent(ping);
    EXPECT_EQ(calls, 12);
    EXPECT_FALSE(dispatcher->listen("", [](Event&) {}).active());
    dispatcher.reset();
    // The dispatcher is already gone, so ending the handle must not reach into it; the handle just
    // becomes inactive.
    kept.end();
    EXPECT_FALSE(kept.active());
}

}  // namespace
