/*
 * Runs a record table against a real store file and checks what a caller can rely on. The store is
 * opened with a layout that ties the key "lista" to rows, so the same data can be reached as a
 * whole JSON list through the store or row by row through the table. The first test changes rows,
 * closes the store, reopens the file and reads it back; the second feeds in records that do not
 * match the layout, then mixes whole-list writes with row changes. Whole-list writes wait for a
 * flush, while row changes take effect at once.
 */
#include "platform/storage/RecordTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempStoreDir.h"

using nlohmann::json;
using platform::KeyValueStore;
using platform::RecordLayout;
using platform::RecordTable;
namespace fs = std::filesystem;

namespace {

// `n` is summed: its total is kept by the database; `m` is added up when asked.
const std::vector<RecordLayout> LAYOUTS = {
    {"lista", "items", {{"n", false, true}, {"m"}, {"dia", true}}, "dia"}};

// `m` is twice `n`, so the sum over `m` must come out as double the one over `n`: 48 against 24 in
// the first test.
json item(int n, const std::string& dia) {
    return {{"n", n}, {"m", 2 * n}, {"dia", dia}};
}

using RecordTableTest = TempStoreDir;

TEST_F(RecordTableTest, RowsAreChangedOneByOneAndSurviveAReopen) {
    // Kept outside the block because the id must still name the same row after the store is
    // reopened.
    std::int64_t second = 0;
    {
        auto opened = KeyValueStore::open(_path, LAYOUTS);
        ASSERT_TRUE(opened.store) << opened.message;
        RecordTable* rows = opened.store->table("lista");
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(opened.store->table("otra"), nullptr);
        EXPECT_FALSE(opened.store->has("lista")) << "an empty list reads as absent";
        ASSERT_TRUE(rows->append(item(5, "2026-03-02")));
        // Added in the middle but given the earliest date, so that order of adding and order of
        // date give different answers below.
        second = *rows->append(item(7, "2026-03-01"));
        ASSERT_TRUE(rows->append(item(11, "2026-03-02")));
        ASSERT_TRUE(rows->update(second, item(8, "2026-03-01")));
        EXPECT_FALSE(rows->update(999, item(1, "x"))) << "no such row";
        EXPECT_FALSE(rows->lastError().empty());
        EXPECT_EQ(rows->count(), 3);
        // 5 + 8 + 11: the update replaced 7 by 8 in the total, and the refused update of row 999
        // added nothing.
        EXPECT_EQ(rows->sum("n"), 24);
        EXPECT_EQ(rows->sum("m"), 48);
        // Both ends of the range count: the first date gives 8 and the last gives 5 + 11 = 16.
        EXPECT_EQ(rows->sumByDate("n", "2026-03-01", "2026-03-02"),
                  (std::map<std::string, std::int64_t>{{"2026-03-01", 8}, {"2026-03-02", 16}}));
        EXPECT_EQ(rows->sumByDate("n", "2026-03-02", "2026-03-09").size(), 1u);
    }
    // The block above closed its store without a call to flush, and the rows must be in the file
    // all the same.
    auto opened = KeyValueStore::open(_path, LAYOUTS);
    ASSERT_TRUE(opened.store) << opened.message;
    RecordTable& rows = *opened.store->table("lista");
    EXPECT_EQ(
        opened.store->get("lista"),
        std::optional(json::array({item(5, "2026-03-02"), item(8, "2026-03-01"), item(11, "2026-03-02")})));
    EXPECT_EQ(opened.store->keys(), std::vector<std::string>{"lista"});

    auto byDate = rows.byDate(10, 0);
    ASSERT_EQ(byDate.size(), 3u);
    EXPECT_EQ(byDate[0].record, item(11, "2026-03-02"))
        << "latest date first, the last added first within it";
    EXPECT_EQ(byDate[1].record, item(5, "2026-03-02"));
    EXPECT_EQ(byDate[2].id, second);
    // The second argument skips rows: of three, two are passed over and one is left, though up to
    // 10 were asked for.
    EXPECT_EQ(rows.byDate(10, 2).size(), 1u);
    EXPECT_EQ(rows.newest(1).at(0).record, item(11, "2026-03-02"));

    // The row is copied out before it is removed, since restore needs both its id and its record.
    auto removed = *rows.find(second);
    ASSERT_TRUE(rows.remove(second));
    EXPECT_FALSE(rows.remove(second));
    EXPECT_FALSE(rows.find(second));
    EXPECT_EQ(rows.sum("n"), 16);
    ASSERT_TRUE(rows.restore(removed));
    EXPECT_EQ(rows.all().at(1), item(8, "2026-03-01")) << "a restored row takes its old place";
    EXPECT_EQ(rows.sum("n"), 24);
    EXPECT_FALSE(rows.restore(removed)) << "its id is taken";
}

TEST_F(RecordTableTest, ARecordThatDoesNotFitIsRefusedAndNothingChanges) {
    auto opened = KeyValueStore::open(_path, LAYOUTS);
    ASSERT_TRUE(opened.store) << opened.message;
    KeyValueStore& store = *opened.store;
    ASSERT_TRUE(store.set("lista", json::array({item(1, "2026-01-01")})));
    // Written out first, so that a pending change seen after the loop could only come from a
    // refused write.
    ASSERT_TRUE(store.flush());
    // Each entry breaks the layout in its own way: not an object, a plain array, a field missing,
    // one too many, text for a number, a fraction, a number for text, and the right number of
    // fields with one misnamed.
    const json misfits[] = {
        json(3),
        json::array({1, 2}),
        {{"n", 1}, {"m", 1}},
        {{"n", 1}, {"m", 1}, {"dia", "x"}, {"mas", 2}},
        {{"n", "1"}, {"m", 1}, {"dia", "x"}},
        {{"n", 1.5}, {"m", 1}, {"dia", "x"}},
        {{"n", 1}, {"m", 1}, {"dia", 7}},
        {{"n", 1}, {"m", 1}, {"otro", "x"}},
    };
    for (const json& misfit : misfits) {
        SCOPED_TRACE(misfit.dump());
        EXPECT_FALSE(store.table("lista")->append(misfit));
        // The good record comes first, so a list taken in up to its first misfit would show up in
        // the final read.
        EXPECT_FALSE(store.set("lista", json::array({item(2, "2026-01-02"), misfit})));
        EXPECT_FALSE(store.lastError().empty());
    }
    EXPECT_FALSE(store.set("lista", "no es una lista"));
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.get("lista"), std::optional(json::array({item(1, "2026-01-01")})));

    // A whole list set replaces every row at the next flush; an empty one removes the key.
    ASSERT_TRUE(store.set("lista", json::array({item(3, "b"), item(4, "a")})));
    // Read before the flush, so the answer includes the pending list. It keeps the order given,
    // "b" before "a", and is not sorted by date.
    EXPECT_EQ(store.get("lista"), std::optional(json::array({item(3, "b"), item(4, "a")})));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.table("lista")->count(), 2);
    // 3 + 4: the kept total has dropped the 1 of the replaced row.
    EXPECT_EQ(store.table("lista")->sum("n"), 7);
    ASSERT_TRUE(store.set("lista", json::array()));
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.has("lista"));
    // This key has no layout, so it waits as a plain value until something writes it.
    store.set("otra", 1);
    store.table("lista")->append(item(5, "c"));
    EXPECT_FALSE(store.hasPendingChanges()) << "a row change writes what is pending with it";
    // Clearing must reach the plain value and the row alike, and bring the kept total back from 5
    // to 0.
    store.clear();
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(store.table("lista")->sum("n"), 0);
}

}  // namespace
