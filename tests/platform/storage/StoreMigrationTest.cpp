/*
 * Checks the move of lists from JSON texts in the entries table to rows in tables of their own,
 * which happens when an old store is opened with layouts. Old stores are made by opening without
 * layouts; after the move, or after a kill in the middle of it, the file is read with SQLite alone
 * and then through the store again. The schema version tells the two forms apart: 1 before the
 * move, 2 after. The tests also follow the copy of the old store, which has a working name during
 * the move and a lasting one only if some record could not be moved.
 */
#include "platform/storage/StoreMigration.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/debug/DebugCapture.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempStoreDir.h"

using nlohmann::json;
using platform::DebugCapture;
using platform::KeyValueStore;
using platform::RecordLayout;
using platform::StoreMigration;
namespace fs = std::filesystem;

namespace {

const std::vector<RecordLayout> LAYOUTS = {{"lista", "items", {{"n"}, {"dia", true}}, "dia"},
                                           {"otra", "otros", {{"m"}, {"dia", true}}, "dia"}};

json item(int n, const std::string& dia) {
    return {{"n", n}, {"dia", dia}};
}

// Three records a day make 1095, with `n` running from 0 to 1094 in list order. The dates are only
// texts, "2025-100" to "2025-464", all of one length so that they sort as text in day order.
json year() {
    json list = json::array();
    for (int day = 0; day < 365; ++day) {
        for (int series = 0; series < 3; ++series) {
            list.push_back(item(day * 3 + series, "2025-" + std::to_string(100 + day)));
        }
    }
    return list;
}

class StoreMigrationTest : public TempStoreDir {
protected:
    // A store of the first version: every value a JSON text in the entries table.
    void makeOldStore(const std::map<std::string, json>& values) {
        // Empties the whole directory, so copies left by an earlier case cannot be taken for those
        // of the next one. Anything a test wants to keep there has to be made after this call.
        fs::remove_all(_dir);
        // No layouts are given, so a list is stored like any other value and the file stays at
        // version 1.
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store) << opened.message;
        for (const auto& [key, value] : values) {
            ASSERT_TRUE(opened.store->set(key, value));
        }
        ASSERT_TRUE(opened.store->flush());
    }
    // What the file holds, read with SQLite alone: the schema version, the keys of the entries
    // table and the rows of the items table.
    struct Raw {
        int version = -1;
        std::vector<std::string> keys;
        std::int64_t items = -1;  // -1: no table
    };
    Raw readRaw() const {
        Raw raw;
        sqlite3* db = nullptr;
        // Opened for writing so that SQLite can recover what a killed process left in the log
        // before anything is read.
        sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A statement that cannot be prepared calls `row` zero times, so the field keeps its
        // starting value. This is how a missing items table comes out as -1 rather than as an
        // error.
        auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    row(statement);
                }
            }
            sqlite3_finalize(statement);
        };
        each("PRAGMA user_version;", [&](sqlite3_stmt* s) { raw.version = sqlite3_column_int(s, 0); });
        each("SELECT key FROM entries ORDER BY key;", [&](sqlite3_stmt* s) {
            raw.keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        });
        each("SELECT count(*) FROM items;", [&](sqlite3_stmt* s) { raw.items = sqlite3_column_int64(s, 0); });
        sqlite3_close(db);
        return raw;
    }
};

TEST_F(StoreMigrationTest, OldListsMoveIntoTheirTablesAndEveryOtherValueStays) {
    // Only the first and last entries fit the layout. The others are a bare number, a record
    // without its date and one whose `n` is text, which makes the 3 skipped records expected
    // below.
    const json damaged = json::array({item(1, "2026-01-01"), json(7), json{{"n", 2}},
                                      json{{"n", "3"}, {"dia", "2026-01-03"}}, item(4, "2026-01-04")});
    struct Case {
        const char* name;
        std::map<std::string, json> old;
        json lista;           // what the list reads as afterwards (null: absent)
        std::size_t skipped;  // records reported as skipped
    };
    const Case cases[] = {
        {"empty", {}, nullptr, 0},
        {"one record",
         {{"lista", json::array({item(30, "2026-03-14")})}},
         json::array({item(30, "2026-03-14")}),
         0},
        {"a year", {{"lista", year()}, {"otra", json::array()}}, year(), 0},
        {"damaged records",
         {{"lista", damaged}},
         json::array({item(1, "2026-01-01"), item(4, "2026-01-04")}),
         3},
        {"not a list", {{"lista", "texto"}}, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, json> old = c.old;
        // A value without a layout goes into every case, to show that the move leaves it where it
        // was.
        old["cantRutinas"] = 4;
        makeOldStore(old);
        // Makes sure that the store really is in the old form; otherwise the open below would have
        // nothing to move.
        ASSERT_EQ(readRaw().version, 1);

        // Set up before the open, because the reports it must catch are written while the store is
        // being opened.
        DebugCapture capture;
        auto opened = KeyValueStore::open(_path, LAYOUTS);
        ASSERT_TRUE(opened.store) << opened.message;
        EXPECT_EQ(opened.status, KeyValueStore::OpenStatus::OPENED);
        KeyValueStore& store = *opened.store;
        EXPECT_EQ(store.get("lista"), c.lista.is_null() ? std::nullopt : std::optional(c.lista));
        EXPECT_EQ(store.get("cantRutinas"), std::optional(json(4)));
        // Holds in the case that stored an empty list under this key too: a list without rows
        // reads as absent.
        EXPECT_FALSE(store.has("otra"));
        std::size_t reported = 0;
        for (const auto& line : capture.lines()) {
            // A line adds one at most, even if it has both phrases in it, so this counts lines and
            // not matches.
            reported +=
                line.find("skipped") != std::string::npos || line.find("not moved") != std::string::npos;
        }
        EXPECT_EQ(reported, c.skipped);
        // The copy of the old store stays only when something could not be moved.
        EXPECT_EQ(fs::exists(StoreMigration::copyPath(_path)), c.skipped > 0);
        if (c.skipped > 0) {
            EXPECT_NE(opened.message.find(StoreMigration::copyPath(_path)), std::string::npos)
                << opened.message;
        }
        // The store is closed first, so that the raw read sees the file as a finished session
        // leaves it.
        opened.store.reset();
        Raw raw = readRaw();
        EXPECT_EQ(raw.version, 2);
        // The list keys are gone from the entries in every case, even where the value was a text
        // and gave no rows.
        EXPECT_EQ(raw.keys, std::vector<std::string>{"cantRutinas"});
        EXPECT_EQ(raw.items, c.lista.is_null() ? 0 : static_cast<std::int64_t>(c.lista.size()));

        // The file is at version 2 by now, so a second open must neither move anything again nor
        // add rows twice.
        auto again = KeyValueStore::open(_path, LAYOUTS);
        ASSERT_TRUE(again.store) << again.message;
        EXPECT_EQ(again.store->get("lista"), c.lista.is_null() ? std::nullopt : std::optional(c.lista));
    }
}

// A migration killed at any moment leaves the old lists or the new rows, never a part of each,
// and the next start completes it.
TEST_F(StoreMigrationTest, AKillDuringTheMoveLeavesTheOldStoreOrTheNewOne) {
    // A long list makes the move last long enough for kills to land inside it.
    json big = json::array();
    for (int i = 0; i < 30000; ++i) {
        big.push_back(item(i, "2026-01-" + std::to_string(10 + i % 20)));
    }
    makeOldStore({{"lista", big}, {"cantRutinas", 4}});
    // Made after makeOldStore, which would have deleted it with the directory, and before the
    // timed open, which moves the lists.
    const fs::path pristine = _dir / "pristine.db";
    fs::copy_file(_path, pristine);

    auto started = std::chrono::steady_clock::now();
    {
        auto opened = KeyValueStore::open(_path, LAYOUTS);
        ASSERT_TRUE(opened.store) << opened.message;
    }
    auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    constexpr int ROUNDS = 12;
    std::mt19937 random(2027);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every round must start from the old store alone. A log from the round before could be
        // applied to the fresh copy, and a leftover copy of the store would spoil the checks at
        // the end of the round.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(_path + suffix);
        }
        fs::remove(StoreMigration::copyPath(_path));
        fs::remove(StoreMigration::workingCopyPath(_path));
        fs::copy_file(pristine, _path);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto opened = KeyValueStore::open(_path, LAYOUTS);
            // Skips destructors and the test framework's own exit work, which belong to the
            // parent. A code of 3 means that the store could not be opened.
            _exit(opened.store ? 0 : 3);
        }
        // Spread the kills over the whole move; the first lands before it starts, the last long after.
        int delay = std::uniform_int_distribution<int>(0, static_cast<int>(took.count() * 1.2))(random);
        usleep(round == 0 ? 0 : round == ROUNDS - 1 ? static_cast<int>(took.count() * 4) : delay);
        // A child that has already finished stays as a zombie until waitpid, so the signal cannot
        // hit another process that was given its id.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Death by the signal and a clean finish both pass; a failed open in the child does not.
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0);

        // Has to come before the next open, which would complete the move and hide the state the
        // kill left.
        Raw raw = readRaw();
        if (raw.version == 1) {
            ++sawOld;
            EXPECT_EQ(raw.keys, (std::vector<std::string>{"cantRutinas", "lista"}));
            // Allows both -1, when the table was not yet made, and 0, when it is there but empty.
            EXPECT_LE(raw.items, 0) << "no row may be there beside the old list";
        } else {
            ++sawNew;
            EXPECT_EQ(raw.version, 2);
            EXPECT_EQ(raw.keys, std::vector<std::string>{"cantRutinas"});
            EXPECT_EQ(raw.items, static_cast<std::int64_t>(big.size()));
        }
        auto opened = KeyValueStore::open(_path, LAYOUTS);
        ASSERT_TRUE(opened.store) << opened.message;
        // An exact count also shows that starting again after a kill does not add the same records
        // twice.
        ASSERT_EQ(opened.store->table("lista")->count(), static_cast<std::int64_t>(big.size()));
        // Ids follow the order of the old list and start at 1, so the first record has id 1.
        EXPECT_EQ(opened.store->table("lista")->find(1)->record, big[0]);
        // Whenever the kill came, the start that completes the move leaves no copy behind.
        EXPECT_FALSE(fs::exists(StoreMigration::workingCopyPath(_path)));
        EXPECT_FALSE(fs::exists(StoreMigration::copyPath(_path)));
    }
    // If one side was never seen, the delays missed the move and the checks for that side did not
    // run.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// A kill between the commit of the move and the removal of the copy leaves the copy under its
// working name: the next start, finding the store moved, removes it. A copy kept because records
// were skipped has its lasting name before the move commits, and stays.
TEST_F(StoreMigrationTest, AStaleCopyGoesAtTheNextStartAndAKeptOneStays) {
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "records skipped" : "every record moved");
        json lista = json::array({item(1, "2026-01-01")});
        // A text in place of a record cannot become a row, so this pass must keep its copy.
        if (skipped)
            lista.push_back("no es un registro");
        makeOldStore({{"lista", lista}});
        // The store is closed again at the end of the statement, leaving a file that has already
        // been moved.
        ASSERT_TRUE(KeyValueStore::open(_path, LAYOUTS).store);
        EXPECT_FALSE(fs::exists(StoreMigration::workingCopyPath(_path)));
        EXPECT_EQ(fs::exists(StoreMigration::copyPath(_path)), skipped);
        // Puts a working copy beside the moved store, as a kill just before its removal would
        // leave it. Its content is no database, so the count below also shows that the store is
        // not read from it.
        std::ofstream(StoreMigration::workingCopyPath(_path)) << "a copy of the store as it was";
        auto again = KeyValueStore::open(_path, LAYOUTS);
        ASSERT_TRUE(again.store) << again.message;
        EXPECT_EQ(again.store->table("lista")->count(), 1);
        EXPECT_FALSE(fs::exists(StoreMigration::workingCopyPath(_path)));
        // Cleaning up must touch the working name only: the lasting copy is there exactly when a
        // record was skipped, the same as before this start.
        EXPECT_EQ(fs::exists(StoreMigration::copyPath(_path)), skipped);
    }
}

}  // namespace
