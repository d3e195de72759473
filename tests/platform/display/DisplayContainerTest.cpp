/*
 * Checks how a container keeps its ordered child list, the children's parent pointers and the
 * events in step with each other. Small trees are built, changed through the container's calls,
 * and then compared by child order, parent and number of events. Refused calls must leave the tree
 * untouched, and listeners may alter the list while it is being walked. Containers and children
 * are held by shared pointers in the tests, but parent() gives a plain pointer that has to be
 * cleared when the link ends.
 */
#include "platform/display/DisplayContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/DisplayRoot.h"
#include "platform/display/TestBox.h"

using namespace platform;
using platform::test::box;

namespace {

// Plain pointers let a test compare order and identity with a simple list, and the copy stays
// valid as a snapshot when the container changes later.
std::vector<DisplayObject*> childList(const DisplayContainer& c) {
    std::vector<DisplayObject*> out;
    for (const auto& child : c.children())
        out.push_back(child.get());
    return out;
}

}  // namespace

TEST(DisplayContainerTest, AddRemoveAndIndexKeepOrder) {
    auto parent = std::make_shared<DisplayContainer>();
    auto a = box(0, 0), b = box(0, 0), c = box(0, 0);
    a->setName("a");
    b->setName("b");
    EXPECT_TRUE(parent->addChild(a));
    EXPECT_TRUE(parent->addChild(c));
    EXPECT_TRUE(parent->addChildAt(b, 1));
    EXPECT_EQ(childList(*parent), (std::vector<DisplayObject*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(parent->getChildIndex(c.get()), 2);
    EXPECT_EQ(parent->getChildByName("b"), b);
    EXPECT_EQ(parent->getChildByName("zz"), nullptr);
    EXPECT_EQ(b->parent(), parent.get());

    // Here the index is the child's final position: moving a to 2 turns a, b, c into b, c, a.
    // addChildAt counts differently when it moves a child within its own parent.
    EXPECT_TRUE(parent->setChildIndex(a.get(), 2));
    EXPECT_EQ(childList(*parent), (std::vector<DisplayObject*>{b.get(), c.get(), a.get()}));
    EXPECT_TRUE(parent->swapChildren(b.get(), a.get()));
    EXPECT_EQ(childList(*parent), (std::vector<DisplayObject*>{a.get(), c.get(), b.get()}));

    // The removed child is handed back to the caller, with its parent already cleared.
    EXPECT_EQ(parent->removeChildAt(1), c);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(parent->removeChild(a.get()));
    EXPECT_FALSE(parent->removeChild(a.get()));
    EXPECT_EQ(childList(*parent), (std::vector<DisplayObject*>{b.get()}));
}

TEST(DisplayContainerTest, AddingAChildWithAParentMovesIt) {
    auto first = std::make_shared<DisplayContainer>();
    auto second = std::make_shared<DisplayContainer>();
    auto child = box(0, 0);
    int removed = 0, added = 0;
    child->addEventListener(EventType::REMOVED, [&](Event&) { ++removed; });
    child->addEventListener(EventType::ADDED, [&](Event&) { ++added; });
    ASSERT_TRUE(first->addChild(child));
    ASSERT_TRUE(second->addChild(child));
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(second->numChildren(), 1);
    EXPECT_EQ(child->parent(), second.get());
    EXPECT_EQ(removed, 1);
    // Two additions but one removal: the second addChild takes the child out of the first
    // container by itself, and that sends REMOVED.
    EXPECT_EQ(added, 2);
}

TEST(DisplayContainerTest, MovingWithinTheSameParentCountsIndexesBeforeTheMove) {
    struct Case {
        int from, index;
        std::vector<int> expected;
    };
    // The index names a gap in the list as it stands before the child is taken out. Moving child 0
    // to index 2 puts it before child 2, giving 1, 0, 2, and index 3 means the end. For child 1,
    // indexes 1 and 2 are the gaps on its two sides, so neither changes the order.
    const Case cases[] = {
        {0, 3, {1, 2, 0}}, {0, 2, {1, 0, 2}}, {2, 0, {2, 0, 1}}, {1, 1, {0, 1, 2}}, {1, 2, {0, 1, 2}},
    };
    for (const Case& tc : cases) {
        auto parent = std::make_shared<DisplayContainer>();
        std::vector<std::shared_ptr<DisplayObject>> kids;
        for (int i = 0; i < 3; ++i) {
            kids.push_back(box(0, 0));
            parent->addChild(kids.back());
        }
        int events = 0;
        // The listener is attached after the first addition, so only the move itself could raise
        // the count. A move within one parent sends no ADDED.
        kids[tc.from]->addEventListener(EventType::ADDED, [&](Event&) { ++events; });
        ASSERT_TRUE(parent->addChildAt(kids[tc.from], tc.index));
        std::vector<int> order;
        for (const auto& child : parent->children())
            order.push_back(int(std::find(kids.begin(), kids.end(), child) - kids.begin()));
        EXPECT_EQ(order, tc.expected) << "from " << tc.from << " to " << tc.index;
        EXPECT_EQ(events, 0);
    }
}

TEST(DisplayContainerTest, BadInputLeavesTheTreeAsItWas) {
    auto top = std::make_shared<DisplayContainer>();
    auto middle = std::make_shared<DisplayContainer>();
    auto leaf = box(0, 0);
    ASSERT_TRUE(top->addChild(middle));
    ASSERT_TRUE(middle->addChild(leaf));
    auto before = [&] {
        return std::vector<DisplayObject*>{top->parent(), middle->parent(), leaf->parent()};
    };
    auto snapshot = before();

    EXPECT_FALSE(top->addChild(nullptr));
    // Accepting either this or the next call would close a loop in the parent chain, and a walk up
    // or down the tree would not end.
    EXPECT_FALSE(top->addChild(top));     // itself
    EXPECT_FALSE(middle->addChild(top));  // its parent
    EXPECT_FALSE(middle->addChildAt(box(0, 0), 5));
    EXPECT_FALSE(middle->addChildAt(box(0, 0), -1));
    // With one child the valid indexes are 0 and 1, and the leaf's own place does not add another.
    EXPECT_FALSE(middle->addChildAt(leaf, 2));  // out of range even for a move
    EXPECT_EQ(middle->removeChildAt(1), nullptr);
    EXPECT_EQ(middle->removeChildAt(-1), nullptr);
    EXPECT_EQ(middle->getChildAt(7), nullptr);
    // setChildIndex needs a position that is already occupied, so index 1 is refused with one
    // child, although addChildAt would take it as the end.
    EXPECT_FALSE(middle->setChildIndex(leaf.get(), 1));
    EXPECT_FALSE(top->setChildIndex(leaf.get(), 0));  // not a direct child
    EXPECT_FALSE(top->removeChild(leaf.get()));
    // The leaf is a grandchild of top, and both children must belong directly to the container.
    EXPECT_FALSE(top->swapChildren(middle.get(), leaf.get()));
    EXPECT_EQ(top->getChildIndex(nullptr), -1);
    EXPECT_FALSE(top->addChild(std::make_shared<DisplayRoot>(10, 10)));  // a root is always on top

    EXPECT_EQ(before(), snapshot);
    EXPECT_EQ(top->numChildren(), 1);
    EXPECT_EQ(middle->numChildren(), 1);
    EXPECT_TRUE(top->contains(leaf.get()));
    EXPECT_FALSE(middle->contains(top.get()));
}

TEST(DisplayContainerTest, ListenersMayChangeChildrenWhileTheyAreWalked) {
    // The panel is filled before it joins the root, so the children hear ADDED_TO_STAGE only when
    // root->addChild walks them.
    auto root = std::make_shared<DisplayRoot>(100, 100);
    auto panel = std::make_shared<DisplayContainer>();
    auto a = box(0, 0), b = box(0, 0), c = box(0, 0);
    panel->addChild(a);
    panel->addChild(b);
    panel->addChild(c);
    // Joining the root, a removes its sibling b and adds a new one.
    int stageEvents = 0;
    auto late = box(0, 0);
    a->addEventListener(EventType::ADDED_TO_STAGE, [&](Event&) {
        panel->removeChild(b.get());
        panel->addChild(late);
    });
    // The counter also sits on b, to prove that it hears nothing, and on late, which must be told
    // once and not a second time by the walk already under way.
    for (auto* o : {a.get(), b.get(), c.get(), late.get()})
        o->addEventListener(EventType::ADDED_TO_STAGE, [&](Event&) { ++stageEvents; });
    ASSERT_TRUE(root->addChild(panel));
    // a, c and late joined; b left before its turn and heard nothing.
    EXPECT_EQ(stageEvents, 3);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(b->isOnRoot());
    EXPECT_TRUE(late->isOnRoot());

    // Removing all children while one of them re-adds another during its removal.
    c->addEventListener(EventType::REMOVED_FROM_STAGE, [&](Event&) { panel->addChild(b); });
    panel->removeChildren();
    // The children present at the start (a, c and late) are gone, while b, which came in during
    // the call, stays. Emptying the list until nothing is left would have removed b too.
    EXPECT_EQ(childList(*panel), (std::vector<DisplayObject*>{b.get()}));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(DisplayContainerTest, ChildOutlivesItsParent) {
    auto child = box(0, 0);
    {
        auto parent = std::make_shared<DisplayContainer>();
        parent->addChild(child);
    }
    // The child's plain parent pointer would dangle if the dying container did not clear it.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->root(), nullptr);
}
