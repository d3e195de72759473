/*
 * Checks how the loader shares a limited number of slots among its items and how it reports
 * progress, failures and completion. loadResources starts items until the slots are full and
 * queues the rest; an item that ends, fails for good, can't start or is deleted makes room for the
 * next. dynamicCounter gives the slots in use and waitingCount the length of the queue. Notices
 * read "id:status", where 2 is COMPLETE and 3 is ERROR.
 */
#include "framework/loader/Q3VX_Loader.h"

#include "framework/loader/LoaderTestSupport.h"
#include "framework/loader/Q3VX_TextLoader.h"

using namespace frameworktest;

namespace {

using S = Q3VX_ItemStatusTypes;

// An item whose download reports can be played by the test.
struct ReportingItem : Q3VX_TextLoader {
    using Q3VX_TextLoader::Q3VX_TextLoader;
    // Calls the inherited progress handler directly, so an item can be put halfway through a
    // download without any file or request.
    void report(std::int64_t loaded, std::int64_t total) { onProgress(loaded, total); }
};

// Four stalled requests and the quick one fill the five slots. When the quick one ends, the sixth
// takes its place and completes, which leaves 4 in use and none waiting.
TEST_F(LoaderTest, TheSixthRequestWaitsUntilOneOfTheFiveEnds) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 4; ++i) {
        // These four never finish during the test and hold their slots to the end, so the quick
        // request is the only one that can make room.
        server.serveStalled("/stalled" + std::to_string(i), "abc");
        ids.push_back(add(std::make_shared<Q3VX_TextLoader>(server.url("/stalled" + std::to_string(i)))));
    }
    server.serveBody("/quick", "done");
    server.serveBody("/sixth", "sixth");
    ids.push_back(add(std::make_shared<Q3VX_TextLoader>(server.url("/quick"))));
    const auto sixth = add(std::make_shared<Q3VX_TextLoader>(server.url("/sixth")));
    ids.push_back(sixth);
    loader.loadResources(ids);
    EXPECT_EQ(loader.dynamicCounter(), 5);
    EXPECT_EQ(loader.waitingCount(), 1u);
    // A queued item keeps the status NONE; it turns to LOADING only when it gets a slot.
    EXPECT_EQ(loader.getStatusById(sixth), S::NONE);
    // Five requests reach the server; the sixth can only start from the main thread.
    ASSERT_TRUE(server.waitForRequests(5, std::chrono::seconds(5)));
    EXPECT_TRUE(server.requestsFor("/sixth").empty());
    ASSERT_TRUE(drainUntil([&] { return loader.getStatusById(sixth) == S::COMPLETE; }));
    // The order is certain: the sixth can't start before the quick one has ended. The stalled
    // items send no notice.
    EXPECT_EQ(notices,
              (std::vector<std::string>{std::to_string(ids[4]) + ":2", std::to_string(sixth) + ":2"}));
    EXPECT_EQ(loader.getTextById(sixth), "sixth");
    EXPECT_EQ(loader.dynamicCounter(), 4);
    EXPECT_EQ(loader.waitingCount(), 0u);
}

// With a single slot, the second file can complete only if the first gives its slot back after the
// last failure. Every attempt logs a file error, three in all, but the item sends just one notice,
// after the third.
TEST_F(LoaderTest, AFailingFileIsTriedThreeTimesThenReportedAndFreesItsSlot) {
    // The answer has a body, but status 500 makes the attempt count as failed.
    server.serveBody("/broken", "no", "text/plain", 500);
    server.serveBody("/next", "next");
    loader.setMaxSimultaneousLoaders(1);
    const auto broken = add(std::make_shared<Q3VX_TextLoader>(server.url("/broken")));
    const auto next = add(std::make_shared<Q3VX_TextLoader>(server.url("/next")));
    loader.loadResources({broken, next});
    ASSERT_TRUE(drainUntil([&] { return loader.getStatusById(next) == S::COMPLETE; }));
    EXPECT_EQ(server.requestsFor("/broken").size(), 3u);
    EXPECT_EQ(fileErrors(server.url("/broken")), 3u);
    EXPECT_EQ(loader.getStatusById(broken), S::ERROR);
    EXPECT_TRUE(logged("Q3VX_Loader::onItemLoaderFinish", "Error loading item ID " + std::to_string(broken)));
    EXPECT_EQ(notices,
              (std::vector<std::string>{std::to_string(broken) + ":3", std::to_string(next) + ":2"}));
}

// The slow answer is held for 30 seconds while drainUntil gives up after 5, so the test passes
// only if the eight fast files get through the four remaining slots.
TEST_F(LoaderTest, ASlowFileDoesNotHoldUpTheOthers) {
    server.serveBody("/slow", "slow");
    server.setDelay("/slow", std::chrono::seconds(30));
    const auto slow = add(std::make_shared<Q3VX_TextLoader>(server.url("/slow")));
    std::vector<std::int32_t> fast;
    for (int i = 0; i < 8; ++i) {
        server.serveBody("/fast" + std::to_string(i), "x");
        fast.push_back(add(std::make_shared<Q3VX_TextLoader>(server.url("/fast" + std::to_string(i)))));
    }
    // The slow item goes first so that it is sure to get a slot at the start and not wait in the
    // queue.
    std::vector<std::int32_t> all = {slow};
    all.insert(all.end(), fast.begin(), fast.end());
    loader.loadResources(all);
    ASSERT_TRUE(drainUntil([&] { return loader.checkCompleteStateByVector(fast); }));
    EXPECT_EQ(loader.getStatusById(slow), S::LOADING);
    // The one slot still in use is that of the slow item.
    EXPECT_EQ(loader.dynamicCounter(), 1);
    EXPECT_DOUBLE_EQ(loader.getPercentByVector(fast), 100);
}

// The percentage is sampled after every pass of the scheduler, while one large download and two
// small local files are under way.
TEST_F(LoaderTest, ProgressOnlyRisesAndEndsAtOneHundred) {
    server.serveBody("/big", std::string(3 << 20, 'b'));
    writeFile("small.txt", "small");
    // The last item announces 1000 bytes for a file of 5. By those numbers it would stop at 0.5
    // percent, so a complete item has to count as 100 whatever size was given.
    std::vector<std::int32_t> ids = {add(std::make_shared<Q3VX_TextLoader>(server.url("/big"))),
                                     add(std::make_shared<Q3VX_TextLoader>("small.txt")),
                                     // The expected size given is wrong: the file is shorter.
                                     add(std::make_shared<Q3VX_TextLoader>("small.txt", 1000))};
    std::vector<double> seen;
    loader.loadResources(ids);
    ASSERT_TRUE(drainUntil([&] { return loader.checkCompleteStateByVector(ids); }, false,
                           [&] { seen.push_back(loader.getPercentByVector(ids)); }));
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]) << i;
    // The sampling also runs after the pass that completes the last item, so the final sample is
    // the finished value.
    EXPECT_DOUBLE_EQ(seen.back(), 100);
}

TEST_F(LoaderTest, LocalFilesCompleteAfterTheCallAndCompleteItemsAnswerAtOnce) {
    writeFile("hello.txt", "hola");
    const auto id = loader.addItem(std::make_shared<Q3VX_TextLoader>("hello.txt"));
    // A path that is already known gives back its first id, and no second item is kept. The
    // fixture's add passes a further argument that this call leaves out.
    EXPECT_EQ(loader.addItem(std::make_shared<Q3VX_TextLoader>("hello.txt")), id);
    EXPECT_EQ(loader.itemCount(), 1u);
    loader.loadResources({id});
    // Even a local file isn't finished inside the call: the item is LOADING and no notice has been
    // sent until the scheduler runs.
    EXPECT_EQ(loader.getStatusById(id), S::LOADING);
    EXPECT_TRUE(notices.empty());
    ASSERT_TRUE(drainUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(loader.getTextById(id), "hola");
    EXPECT_EQ(loader.getBytesTotalById(id), 4);
    // The item is complete, so its second notice comes before the call returns, and no slot is
    // taken.
    loader.loadResources({id});
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(loader.dynamicCounter(), 0);
}

// The items are never loaded here; their progress comes only from report. An empty list counts as
// complete but has 0 percent, while a list with only invalid ids has 0 percent and is not
// complete.
TEST_F(LoaderTest, PercentagesAndChecksOfListsFollowTheirRules) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        double percent;
        bool complete;
    };
    auto half = std::make_shared<ReportingItem>("half.txt", 200);
    auto unknown = std::make_shared<ReportingItem>("unknown.txt");
    const auto a = add(half), b = add(unknown);
    // As downloads in progress report them; a given size is not replaced.
    half->report(100, 5000);
    unknown->report(30, 0);
    EXPECT_EQ(half->getBytesTotal(), 200);
    const Case cases[] = {
        {"half and unknown", {a, b}, 25, false},
        {"empty", {}, 0, true},
        {"invalid only", {-1, 99}, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(loader.getPercentByVector(c.ids), c.percent) << c.name;
        EXPECT_EQ(loader.checkCompleteStateByVector(c.ids), c.complete) << c.name;
    }
    EXPECT_TRUE(logged("Q3VX_Loader::getPercentByVector", "Item loader ID 99 is out of range"));
    // Only two items exist, so 7 is out of range; the answer is -1, not one of the statuses.
    EXPECT_EQ(loader.getStatusById(7), -1);
    EXPECT_TRUE(logged("Q3VX_Loader::getStatusById", "Item loader ID 7 is out of range"));
    // An item that isn't finished gives no content and logs a warning.
    EXPECT_EQ(loader.getTextById(a), std::nullopt);
    EXPECT_TRUE(logged("Q3VX_Loader::getTextById", "Item ID " + std::to_string(a) + " is not fully loaded",
                       Q3VX_ConsoleMessageTypes::WARNING));
    EXPECT_EQ(loader.getClipById(a), nullptr);
    EXPECT_TRUE(logged("Q3VX_Loader::getClipById",
                       "Item ID " + std::to_string(a) + " is not fully loaded (half.txt)",
                       Q3VX_ConsoleMessageTypes::WARNING));
}

// The blank path is refused while loadResources runs, and in the same call the only slot passes to
// the next item.
TEST_F(LoaderTest, ItemsThatCannotStartTakeNoSlot) {
    loader.setMaxSimultaneousLoaders(1);
    writeFile("ok.txt", "ok");
    const auto blank = add(std::make_shared<Q3VX_TextLoader>("   "));
    const auto ok = add(std::make_shared<Q3VX_TextLoader>("ok.txt"));
    loader.loadResources({blank, ok});
    EXPECT_TRUE(logged("Q3VX_TextLoader::load", "The path     is invalid."));
    EXPECT_EQ(loader.getStatusById(ok), S::LOADING);
    EXPECT_EQ(loader.dynamicCounter(), 1);
}

// Deleting the content of an item that is still loading stops its load; its slot goes to the next.
TEST_F(LoaderTest, DeletingALoadingItemFreesItsSlot) {
    loader.setMaxSimultaneousLoaders(1);
    writeFile("first.json", smallPackage());
    writeFile("next.txt", "next");
    const auto first = add(std::make_shared<Q3VX_ItemLoader>("first.json"));
    const auto next = add(std::make_shared<Q3VX_TextLoader>("next.txt"));
    loader.loadResources({first, next});
    // The rest of the test needs an item that is still loading, so it stops here if that isn't so.
    ASSERT_EQ(loader.getStatusById(first), S::LOADING);
    loader.deleteItemContentByVector({first});
    EXPECT_EQ(loader.getStatusById(first), S::NONE);
    // The next item starts inside the delete call, before the scheduler has run again.
    EXPECT_EQ(loader.getStatusById(next), S::LOADING);
    ASSERT_TRUE(drainUntil([&] { return loader.getStatusById(next) == S::COMPLETE; }));
    // The slot of the deleted item must be given back exactly once; twice would leave the count
    // off zero.
    EXPECT_EQ(loader.dynamicCounter(), 0);
}

// Seven items with five slots leave two waiting. A limit of 6 starts one of them at once, without
// another loadResources, and the last follows when a slot becomes free.
TEST_F(LoaderTest, RaisingTheLimitStartsWaitingItems) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 7; ++i) {
        writeFile("f" + std::to_string(i), "x");
        ids.push_back(add(std::make_shared<Q3VX_TextLoader>("f" + std::to_string(i))));
    }
    loader.loadResources(ids);
    EXPECT_EQ(loader.waitingCount(), 2u);
    loader.setMaxSimultaneousLoaders(6);
    EXPECT_EQ(loader.dynamicCounter(), 6);
    EXPECT_EQ(loader.waitingCount(), 1u);
    ASSERT_TRUE(drainUntil([&] { return loader.checkCompleteStateByVector(ids); }));
    EXPECT_EQ(notices.size(), 7u);
}

}  // namespace
