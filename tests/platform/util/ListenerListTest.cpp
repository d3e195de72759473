/*
 * Checks how ListenerList behaves when callbacks change the list that is calling them, and how it
 * orders, filters and identifies its entries. Callbacks write to a local trace or counter, which
 * is compared after each walk.
 */
#include "platform/util/ListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using Calls = ListenerList<std::function<void(int)>>;

// The walking rule: what is added during a walk waits for the next one, what is removed is not
// visited after its removal, and the entry being visited may remove itself and still run to its end.
TEST(ListenerListTest, AWalkVisitsTheEntriesOfItsStartThatAreStillThere) {
    Calls list;
    std::vector<std::string> trace;
    // The ids are declared first and captured by reference, so that the callback can remove itself
    // and the entry after it.
    Calls::Id second = 0;
    Calls::Id first = 0;
    first = list.add([&](int n) {
        list.remove(first);
        list.remove(second);
        list.add([&](int m) { trace.push_back("added " + std::to_string(m)); });
        trace.push_back("first " + std::to_string(n));
    });
    second = list.add([&](int) { trace.push_back("second"); });
    list.add([&](int n) { trace.push_back("third " + std::to_string(n)); });
    list.dispatch(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first 1", "third 1"}));
    trace.clear();
    list.dispatch(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"third 2", "added 2"}));
    // `first` ran once and so added one entry, which remains beside the third.
    EXPECT_EQ(list.size(), 2u);
}

TEST(ListenerListTest, ClearingOrDestroyingTheListDuringAWalkEndsIt) {
    for (const bool destroy : {false, true}) {
        auto list = std::make_unique<Calls>();
        int calls = 0;
        list->add([&](int) {
            ++calls;
            // Destroying the list frees it while dispatch() is still on the stack, so dispatch()
            // must learn of that before it touches the list again.
            if (destroy)
                list.reset();
            else
                list->clear();
        });
        list->add([&](int) { ++calls; });
        list->dispatch(0);
        EXPECT_EQ(calls, 1) << (destroy ? "destroyed" : "cleared");
    }
}

TEST(ListenerListTest, HigherPriorityFirstThenOrderOfAdditionAndAFalseVisitStops) {
    ListenerList<std::string> list;
    list.add("a");
    list.add("b", 5);
    list.add("c");
    list.add("d", 5);
    std::string walked;
    list.forEach([&](const std::string& each) { walked += each; });
    // Both entries of priority 5 come first in their order of addition, then the two of default
    // priority in theirs.
    EXPECT_EQ(walked, "bdac");
    walked.clear();
    list.forEach([&](const std::string& each) {
        walked += each;
        return each != "d";
    });
    EXPECT_EQ(walked, "bd");
    // Removes "a" and "b". Once "c" goes too, "d" is left alone.
    EXPECT_EQ(list.removeIf([](const std::string& each, auto) { return each < "c"; }), 2u);
    EXPECT_TRUE(list.removeFirst([](const std::string& each, auto) { return each == "c"; }));
    EXPECT_FALSE(list.any([](const std::string& each) { return each == "c"; }));
    EXPECT_EQ(list.size(), 1u);
}

TEST(ListenerListTest, EmptyCallablesAreRefusedAndIdsDifferAcrossLists) {
    Calls one;
    Calls other;
    EXPECT_EQ(one.add(nullptr), 0u);
    EXPECT_TRUE(one.empty());
    const auto a = one.add([](int) {});
    const auto b = other.add([](int) {});
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Ids are distinct across lists, so an id handed to the wrong list removes nothing instead of
    // a stranger's entry.
    EXPECT_FALSE(other.remove(a));
    EXPECT_TRUE(one.remove(a));
    EXPECT_FALSE(one.remove(a));
}

}  // namespace
}  // namespace platform
