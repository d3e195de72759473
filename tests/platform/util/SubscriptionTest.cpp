#include "platform/util/Subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace platform {
namespace {

// Whichever way a handle lets go of its work (dropped, ended, overwritten), the work ends exactly
// once, and a moved-from handle ends nothing.
TEST(SubscriptionTest, EndsItsWorkExactlyOnce) {
    int ended = 0;
    auto counting = [&ended] { return Subscription([&ended] { ++ended; }); };
    {
        Subscription dropped = counting();
        EXPECT_TRUE(dropped.active());
    }
    EXPECT_EQ(ended, 1);

    Subscription held = counting();
    held.end();
    held.end();
    EXPECT_FALSE(held.active());
    EXPECT_EQ(ended, 2);

    held = counting();
    Subscription moved = std::move(held);
    EXPECT_FALSE(held.active());
    EXPECT_EQ(ended, 2);
    moved = counting();  // the first one ends here
    EXPECT_EQ(ended, 3);
    moved = Subscription();
    EXPECT_EQ(ended, 4);
}

// The stop function may drop the owner of the handle that runs it.
TEST(SubscriptionTest, TheStopFunctionMayDropItsOwnHandle) {
    auto owner = std::make_unique<Subscription>();
    bool ended = false;
    *owner = Subscription([&] {
        owner.reset();
        ended = true;
    });
    owner->end();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(owner);
}

}  // namespace
}  // namespace platform
