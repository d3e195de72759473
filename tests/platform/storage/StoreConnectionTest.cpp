/*
 * Checks that opening a store file whose pages are not 1024 bytes rewrites it without losing data.
 * A store is filled through KeyValueStore, then turned into one with 4096-byte pages over a bare
 * SQLite connection. The tests open it normally, with changes still in its log, and in a child
 * process that is killed part way. Opening the store is itself what triggers the rewrite, so the
 * old page size can only be seen by reading it with SQLite before the next open.
 */
#include "platform/storage/StoreConnection.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempStoreDir.h"

namespace {

using nlohmann::json;
using platform::KeyValueStore;
using platform::RecordLayout;

const std::vector<RecordLayout> LAYOUTS = {
    {"lista", "items", {{"n", false, true}, {"dia", true}}, "dia"},
};

// Each helper opens the file for itself and closes it before returning, so no connection is left
// to lock out the next one.
class StoreConnectionTest : public TempStoreDir {
protected:
    // A store of ours with `rows` rows, in pages of `pageSize` bytes, as an older version made it.
    void makeStore(int rows, int pages) {
        {
            auto opened = KeyValueStore::open(_path, LAYOUTS);
            ASSERT_TRUE(opened.store) << opened.message;
            json lista = json::array();
            // The days run from 10 to 29 and start again, so they keep two digits: row 25 gets
            // 2026-01-15.
            for (int i = 0; i < rows; ++i)
                lista.push_back({{"n", i}, {"dia", "2026-01-" + std::to_string(10 + i % 20)}});
            opened.store->set("lista", lista);
            opened.store->set("nombre", "Ana");
            ASSERT_TRUE(opened.store->flush());
        }
        // The store above is closed by now; changing the journal mode away from WAL needs the file
        // to itself.
        sqlite3* db = nullptr;
        sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // SQLite does not change the page size in WAL mode, and a new size takes effect only at
        // the VACUUM. So the order matters: leave WAL, set the size, rebuild, go back to WAL.
        // `pages` is the size of a page in bytes, not a number of pages.
        const std::string sql = "PRAGMA journal_mode=DELETE;PRAGMA page_size=" + std::to_string(pages) +
                                ";VACUUM;PRAGMA journal_mode=WAL;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Read back because SQLite reports no error for a page size it does not apply.
        ASSERT_EQ(pageSize(), pages);
    }
    int pageSize() const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* statement = nullptr;
        int size = 0;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size;", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            size = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return size;
    }
    // The values of `n` are 0 to rows - 1, so a lost or doubled row shows in the count or in the
    // sum: for 500 rows, 500 * 499 / 2 = 124750. As it opens the store, this also carries out a
    // rewrite that is still due.
    void expectWhole(int rows) {
        auto opened = KeyValueStore::open(_path, LAYOUTS);
        ASSERT_TRUE(opened.store) << opened.message;
        EXPECT_EQ(opened.store->table("lista")->count(), rows);
        EXPECT_EQ(opened.store->table("lista")->sum("n"), std::int64_t(rows) * (rows - 1) / 2);
        EXPECT_EQ(opened.store->get("nombre"), std::optional(json("Ana")));
    }
};

// A store made with SQLite's usual 4 KiB pages is rewritten with the store's smaller ones when it
// is first opened, and keeps every value.
TEST_F(StoreConnectionTest, AStoreWithOtherPagesIsRewrittenOnceKeepingItsValues) {
    makeStore(500, 4096);
    expectWhole(500);
    EXPECT_EQ(pageSize(), 1024);
    // Now the file already has the small pages, and must read the same again.
    expectWhole(500);
}

// The same when the last session ended without writing its log back (killed, or the machine went
// down): the rewrite takes in what the log still holds.
TEST_F(StoreConnectionTest, AStoreWithOtherPagesAndAFullLogIsRewrittenKeepingTheLoggedChanges) {
    makeStore(500, 4096);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Closing the last connection normally copies the log into the database and deletes it.
    // Turning that off leaves the change in the -wal file, as a killed session would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Values are kept as JSON text, so the name needs its own double quotes inside the SQL string.
    EXPECT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO entries VALUES('nombre', '\"Eva\"');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Without a log that holds something, the test would not reach the case it is about.
    ASSERT_GT(std::filesystem::file_size(_path + "-wal"), 0u);

    auto opened = KeyValueStore::open(_path, LAYOUTS);
    ASSERT_TRUE(opened.store) << opened.message;
    EXPECT_EQ(opened.status, KeyValueStore::OpenStatus::OPENED) << opened.message;
    EXPECT_EQ(opened.store->get("nombre"), std::optional(json("Eva")));
    EXPECT_EQ(opened.store->table("lista")->count(), 500);
    // Closes the store before the file is read from outside.
    opened.store.reset();
    EXPECT_EQ(pageSize(), 1024);
    auto again = KeyValueStore::open(_path, LAYOUTS);
    ASSERT_TRUE(again.store) << again.message;
    EXPECT_EQ(again.status, KeyValueStore::OpenStatus::OPENED) << again.message;
    EXPECT_EQ(again.store->get("nombre"), std::optional(json("Eva")));
}

// Killed at any moment of the rewrite, the store opens whole, in its old pages or its new ones.
TEST_F(StoreConnectionTest, AKillDuringTheRewriteLeavesTheOldFileOrTheNewOne) {
    // Enough rows for the rewrite to last long enough for a random delay to fall inside it.
    constexpr int ROWS = 30000;
    makeStore(ROWS, 4096);
    const std::filesystem::path pristine = _dir / "pristine.db";
    // Copied while no connection is open, so the one file holds everything, and before the timed
    // open below, which rewrites the original.
    std::filesystem::copy_file(_path, pristine);
    auto started = std::chrono::steady_clock::now();
    // The result is dropped at the end of the statement, so the time measured includes closing the
    // store.
    KeyValueStore::open(_path, LAYOUTS);
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(2027);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The side files go too: a log or journal left from the round before does not belong to
        // the fresh copy and could be applied to it.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(_path + suffix);
        std::filesystem::copy_file(pristine, _path);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto opened = KeyValueStore::open(_path, LAYOUTS);
            // Leaves without running destructors or the test framework's exit code in the child; 3
            // tells the parent that the open failed.
            _exit(opened.store ? 0 : 3);
        }
        const int last = static_cast<int>(took.count() * 4);
        // The delays scale with the measured time: if the open took 100 ms, they fall between 0
        // and 120 ms, and the last round waits 400 ms so that the rewrite can finish.
        usleep(round == 9 ? last : std::uniform_int_distribution<int>(0, int(took.count() * 1.2))(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Being killed or finishing with 0 are both fine; only a child whose own open failed stops
        // the test.
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
        // Read as a writer would, which rolls back a rewrite cut short.
        (pageSize() == 4096 ? sawOld : sawNew) += 1;
        expectWhole(ROWS);
        EXPECT_EQ(pageSize(), 1024);
    }
    // Both outcomes must have turned up, or the kills tested only one side of the rewrite.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
