/*
 * Drives KeyValueStore against real SQLite files and checks what survives reopening, a kill, a
 * full disk, damage or a restored backup. The fixture picks a private path and offers helpers that
 * make foreign databases, record a folder tree or open the store without special rights. Changes
 * count as durable once flush returns true, so the tests flush, close the store and open the path
 * again. Closing comes first because an open store holds its file against a second process. The
 * checks weigh the returned status and message as well as the files on disk.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "platform/debug/DebugCapture.h"

using nlohmann::json;
using platform::DebugCapture;
using platform::KeyValueStore;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing is created here: neither this folder nor "sub" exists yet, so a test that opens
        // _path directly also relies on the store making its parent folders.
        _dir = fs::temp_directory_path() / ("kvstore-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        _path = (_dir / "sub" / "tornevik.db").string();
    }
    void TearDown() override { fs::remove_all(_dir); }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lists the damaged stores that were moved aside next to _path. SQLite's companion files are
    // left out so that one store counts once: "tornevik.db.damaged-1" and
    // "tornevik.db.damaged-1-wal" give one entry. The parent folder must exist, or the iterator
    // throws.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(fs::path(_path).parent_path())) {
            std::string name = entry.path().filename().string();
            bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.find("tornevik.db.damaged-") == 0 && !companion) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Every file and folder under `root`: its kind, its mode and, for a file, its bytes.
    static std::map<std::string, std::string> snapshot(const fs::path& root) {
        std::map<std::string, std::string> seen;
        // Iterating over a missing folder would throw, so a missing root gives an empty map.
        if (!fs::exists(fs::symlink_status(root))) {
            return seen;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // The status is that of the entry itself, so a link is recorded as a link and its
            // target is not read.
            auto status = entry.symlink_status();
            std::string what =
                std::to_string(int(status.type())) + " " + std::to_string(int(status.permissions()));
            // Only regular files are read; opening a FIFO here would wait for a writer. The mode
            // is kept in decimal, so 0644 appears as 420.
            if (status.type() == fs::file_type::regular) {
                what += " " + readFile(entry.path().string());
            }
            seen[entry.path().string()] = what;
        }
        return seen;
    }
    // Opens the store as a user without special rights would: as root, in a child process that
    // has dropped to "nobody", for whom file permissions hold. Nullopt where that cannot be done.
    static std::optional<std::pair<KeyValueStore::OpenStatus, std::string>> openUnprivileged(
        const std::string& path) {
        // Permissions already hold for an ordinary user, so no child process is needed.
        if (geteuid() != 0) {
            auto opened = KeyValueStore::open(path);
            return std::pair{opened.status, opened.message};
        }
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            // The group has to go first: once the user id is dropped, the process may no longer
            // change its group. Exit code 3 tells the parent that this step failed, as opposed to
            // the open.
            if (setgid(65534) != 0 || setuid(65534) != 0) {
                _exit(3);
            }
            auto opened = KeyValueStore::open(path);
            // The result crosses the process boundary as text: the status number, one space, then
            // the message. The child leaves through _exit, so it does not run the test program's
            // exit handlers a second time.
            std::string report = std::to_string(int(opened.status)) + " " + opened.message;
            bool sent = write(fds[1], report.data(), report.size()) == ssize_t(report.size());
            _exit(sent ? 0 : 4);
        }
        // The parent must give up its copy of the write end, or the read loop below would never
        // see the end of the data after the child exits.
        close(fds[1]);
        std::string report;
        char buffer[512];
        for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
            report.append(buffer, got);
        }
        close(fds[0]);
        int status = 0;
        // Waiting comes after the pipe is drained; a child blocked on a full pipe could otherwise
        // never exit.
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
            return std::nullopt;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged child failed";
        // Only the first space divides the report, so "2 in the way" becomes status 2 and the
        // message "in the way". A child that died before writing leaves no space at all, which is
        // returned as FAILED.
        std::size_t space = report.find(' ');
        if (space == std::string::npos) {
            return std::pair{KeyValueStore::OpenStatus::FAILED, report};
        }
        return std::pair{KeyValueStore::OpenStatus(std::stoi(report.substr(0, space))),
                         report.substr(space + 1)};
    }
    // A database as another program would leave it, made with SQLite directly.
    static void makeDatabase(const std::string& path, const std::string& sql, bool keepLog = false) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        if (keepLog) {
            // Closed without a checkpoint, as a program that was stopped: the log holds the data.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Returns "ok" for a sound file, otherwise the first problem SQLite reports or the reason it
    // could not check.
    static std::string integrityCheck(const std::string& path) {
        sqlite3* db = nullptr;
        // Without the CREATE flag, a missing file is an error instead of a new, empty and
        // therefore sound database.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Keeps the log from being folded into the database on close, so the check leaves the log
        // for the next open of the store to deal with.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Set before the first read, exclusive locking lets SQLite use a write-ahead log without
        // making a "-shm" file.
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
        sqlite3_stmt* check = nullptr;
        std::string verdict = "cannot check: ";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into verdict before finalize
            // frees it. Finalize in turn comes before close, which refuses while a statement is
            // still live.
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        } else {
            verdict += sqlite3_errmsg(db);
        }
        sqlite3_finalize(check);
        sqlite3_close(db);
        return verdict;
    }

    fs::path _dir;
    std::string _path;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopenAndTheFileIsPlainSql) {
    // Covers each JSON kind the store should hand back unchanged: whole and fractional numbers,
    // text, a boolean, an array and an object. The last two entries put quotes, a backslash,
    // non-ASCII letters and SQL into values and keys. The query further down relies on the order,
    // as cases[5] is "basicData".
    const std::vector<std::pair<std::string, json>> cases = {
        {"cantRutinas", 42},
        {"pesoIdeal", 72.8},
        {"loginMethod", "facebook"},
        {"flag", true},
        {"logros", json::array({false, true, false})},
        {"basicData", {{"peso", 80.5}, {"email", "a@b.es"}, {"fecha", "2015-08-07"}}},
        {"acentos", "Años \"citados\" \\ y ñandú"},
        {"'; DROP TABLE entries; --", "key text goes through bound parameters"},
    };
    {
        // The inner scope closes the store before the second open, so the values compared later
        // come from the file.
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store) << opened.message;
        EXPECT_EQ(opened.status, KeyValueStore::OpenStatus::CREATED);
        for (const auto& [key, value] : cases) {
            EXPECT_TRUE(opened.store->set(key, value));
        }
        ASSERT_TRUE(opened.store->flush()) << opened.store->lastError();
    }
    auto reopened = KeyValueStore::open(_path);
    ASSERT_TRUE(reopened.store) << reopened.message;
    EXPECT_EQ(reopened.status, KeyValueStore::OpenStatus::OPENED);
    EXPECT_EQ(reopened.store->keys().size(), cases.size());
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(reopened.store->get(key), std::optional<json>(value)) << key;
    }
    // Frees the file before another process reads it.
    reopened.store.reset();

    // The sqlite3 tool reads a value as JSON text.
    std::string command = "sqlite3 '" + _path + "' \"SELECT value FROM entries WHERE key='basicData'\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    // One byte of the zeroed buffer is held back, so it stays terminated when printed in a failure
    // message.
    size_t length = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    // Parsing without exceptions turns bad output into a discarded value, which fails the
    // comparison. As stderr is joined to stdout, the message then shows what the shell or the tool
    // said.
    EXPECT_EQ(json::parse(std::string(buffer, length), nullptr, false), cases[5].second) << buffer;
}

TEST_F(KeyValueStoreTest, RemoveClearNullAndNanAreDurable) {
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store);
        auto& store = *opened.store;
        for (const char* key : {"a", "b", "c", "d"}) {
            store.set(key, 1);
        }
        // Puts all four keys in the file first, so that the next flush has to delete rows and not
        // merely drop changes that were never written.
        ASSERT_TRUE(store.flush());
        store.remove("a");
        // Null and NaN both act as a removal: JSON has no NaN, and the key disappears from keys()
        // at once. With "a" removed as well, only "d" is left of the four.
        store.set("b", nullptr);
        store.set("c", std::nan(""));
        EXPECT_EQ(store.keys(), std::vector<std::string>{"d"});
        ASSERT_TRUE(store.flush());
    }
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store);
        EXPECT_EQ(opened.store->keys(), std::vector<std::string>{"d"});
        // Clear and set share one flush, so their order has to be kept. If the clear were applied
        // last, "e" would be lost; if it were dropped, "d" would still be there.
        opened.store->clear();
        opened.store->set("e", "after clear");
        ASSERT_TRUE(opened.store->flush());
    }
    auto opened = KeyValueStore::open(_path);
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.store->keys(), std::vector<std::string>{"e"});
}

TEST_F(KeyValueStoreTest, InvalidUtf8IsRefusedAndChangesNothing) {
    auto opened = KeyValueStore::openInMemory();
    ASSERT_TRUE(opened.store);
    opened.store->set("name", "ok");
    DebugCapture capture;
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The refusal must leave the earlier
    // value in place and must not spoil the flush that follows.
    EXPECT_FALSE(opened.store->set("name", std::string("bad \xff\xfe")));
    EXPECT_EQ(opened.store->get("name"), std::optional<json>("ok"));
    EXPECT_TRUE(opened.store->flush());
}

// Paths that hold what is not a store of ours, or that cannot hold one, are refused with a message
// naming the path and the reason, and every file there is left byte for byte as it was.
TEST_F(KeyValueStoreTest, WhatIsNotAStoreOfOursIsRefusedAndLeftUntouched) {
    const fs::path place = _dir / "sub";
    const std::string given = (place / "tornevik.db").string();
    const std::string foreignSql =
        "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
        "INSERT INTO notes(body) VALUES('my notes');";
    // One kind of obstacle. `make` runs in an emptied folder, and `reason` is a piece of text the
    // refusal message must contain.
    struct Case {
        const char* name;
        std::function<void()> make;  // puts the thing at `given`
        const char* reason;
        bool unprivileged = false;  // opened by a user for whom permissions hold
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(given + "/inside"); }, "it is a folder"},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(given.c_str(), 0600), 0); }, "it is a pipe"},
        {"a device", [&] { fs::create_symlink("/dev/null", given); }, "it is a device"},
        {"a link to nothing", [&] { fs::create_symlink(place / "gone.db", given); },
         "a symbolic link to nothing"},
        {"a folder in the way", [&] { std::ofstream(place.string()) << "x"; }, "Not a directory"},
        {"not SQLite", [&] { std::ofstream(given) << std::string(5000, 'n') << " my notes"; },
         "not an SQLite database"},
        {"another program's id", [&] { makeDatabase(given, "PRAGMA application_id=1234;" + foreignSql); },
         "another program"},
        {"another program's tables", [&] { makeDatabase(given, foreignSql); }, "tables that are not"},
        {"another program's tables, its log closed",
         [&] { makeDatabase(given, "PRAGMA journal_mode=WAL;" + foreignSql); }, "tables that are not"},
        {"another program's tables, in its log",
         [&] { makeDatabase(given, "PRAGMA journal_mode=WAL;" + foreignSql, true); }, "tables that are not"},
        {"another program's table named like ours",
         [&] { makeDatabase(given, "CREATE TABLE entries(id INTEGER, body BLOB);"); }, "tables that are not"},
        {"another program's damaged database",
         [&] {
             // The 400 rows of 100 random bytes come to at least 40000 bytes, so cutting the file
             // to a third loses whole pages but keeps the SQLite header at its start. The database
             // carries no id of the store, so it is to be refused where a damaged store would be
             // moved aside.
             makeDatabase(given,
                          foreignSql + "CREATE TABLE big(x);" +
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                              " INSERT INTO big SELECT randomblob(100) FROM n;");
             fs::resize_file(given, fs::file_size(given) / 3);
         },
         "not recognisably a Tornevik store"},
        {"a file without permission",
         [&] {
             // Writing nothing still creates the file, empty and with no permission bits.
             std::ofstream(given) << "";
             fs::permissions(given, fs::perms::none);
         },
         "cannot be read and written", true},
        {"a store of ours without permission",
         [&] {
             // The temporary result closes the store at the end of this statement, so the mode
             // changes on a file nobody holds open.
             KeyValueStore::open(given).store->set("k", 1);
             fs::permissions(given, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "cannot be read and written", true},
        {"a folder without permission",
         [&] {
             // The folder can be listed and entered but not written (0555), so neither the store
             // nor its log can be created in it.
             fs::permissions(place, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
         },
         "does not let the store's log be written", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // That case needs the name "sub" free, since it puts a plain file where the folder would
        // be.
        if (std::string(c.name) != "a folder in the way") {
            fs::create_directories(place);
        }
        c.make();
        // Taken after the obstacle is made and compared after the open. A stray log file, a
        // changed mode or a single altered byte makes the two maps differ.
        const auto before = snapshot(_dir);
        // Both branches yield the same optional pair, so one set of checks serves them. No value
        // means the child could not drop its rights, and the case is skipped with a note.
        auto outcome = c.unprivileged ? openUnprivileged(given) : [&] {
            auto opened = KeyValueStore::open(given);
            EXPECT_FALSE(opened.store);
            return std::optional(std::pair{opened.status, opened.message});
        }();
        if (!outcome) {
            std::cerr << "[ note ] " << c.name << ": not tried, the test cannot drop its privileges here\n";
            continue;
        }
        auto [status, message] = *outcome;
        EXPECT_EQ(status, KeyValueStore::OpenStatus::REFUSED) << message;
        EXPECT_NE(message.find(given), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(snapshot(_dir), before);
        // Adds the owner's rights to the bits already there, 0555 becoming 0755, so that the
        // cleanup can remove whatever the folder holds.
        fs::permissions(place, fs::perms::owner_all, fs::perm_options::add);
    }
    // An empty path has no file to name, so only the refusal and the presence of some message are
    // checked.
    auto none = KeyValueStore::open("");
    EXPECT_EQ(none.status, KeyValueStore::OpenStatus::REFUSED);
    EXPECT_FALSE(none.message.empty());
}

// A damaged file is moved aside, never deleted, when it is recognisably ours: it carries the
// store's id, or it sits in the app's own place.
TEST_F(KeyValueStoreTest, DamagedFilesOfOursAreMovedAsideAndAnEmptyStoreStarts) {
    struct Case {
        const char* name;
        bool truncate;  // otherwise garbage
        bool ownPlace;  // at defaultPath(), otherwise at a path given by the user
    };
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::optional<std::string> savedDataHome =
        dataHome ? std::optional<std::string>(dataHome) : std::nullopt;
    // Moves the app's own place into the test folder, so defaultPath() below does not reach the
    // user's real data.
    setenv("XDG_DATA_HOME", (_dir / "data").c_str(), 1);
    for (const Case& c :
         {Case{"truncated", true, false}, Case{"garbage in the app's own place", false, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        _path = c.ownPlace ? KeyValueStore::defaultPath() : (_dir / "sub" / "tornevik.db").string();
        {
            auto opened = KeyValueStore::open(_path);
            ASSERT_TRUE(opened.store);
            // Forty values of 1500 characters make 60000 bytes, enough to spread the store over
            // many pages. The letter runs from 'a' to 'z' and starts over at key26.
            for (int i = 0; i < 40; ++i) {
                opened.store->set("key" + std::to_string(i), std::string(1500, 'a' + i % 26));
            }
            ASSERT_TRUE(opened.store->flush());
        }
        // A lone file (copied without its log): the log would otherwise restore every page.
        fs::remove(_path + "-wal");
        if (c.truncate) {
            // The store's id sits in SQLite's 100-byte header, which the remaining third still
            // includes. That id is what marks this file as ours, since its path was given by the
            // caller.
            fs::resize_file(_path, fs::file_size(_path) / 3);
        } else {
            // No header is left here, so the file's location is the only sign that it belongs to
            // the app.
            std::ofstream(_path, std::ios::binary | std::ios::trunc)
                << std::string(9000, '\x5a') << "not a store";
        }
        // Read before the open, as the open itself moves the file away.
        const std::string before = readFile(_path);

        DebugCapture capture;
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store) << opened.message;
        EXPECT_EQ(opened.status, KeyValueStore::OpenStatus::RECOVERED);
        EXPECT_TRUE(opened.store->keys().empty());
        EXPECT_TRUE(capture.contains(opened.movedAsidePath)) << opened.message;
        auto aside = asideFiles();
        // Stops the test on any other count, because the next line indexes the first entry.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].string(), opened.movedAsidePath);
        EXPECT_EQ(readFile(opened.movedAsidePath), before);  // nothing of the old file is lost

        // The fresh store works and keeps what it is given.
        opened.store->set("fresh", 1);
        ASSERT_TRUE(opened.store->flush());
        opened.store.reset();
        auto again = KeyValueStore::open(_path);
        ASSERT_TRUE(again.store);
        // OPENED rather than RECOVERED shows that the recovery was finished the first time and is
        // not repeated.
        EXPECT_EQ(again.status, KeyValueStore::OpenStatus::OPENED);
        EXPECT_EQ(again.store->get("fresh"), std::optional<json>(1));
    }
    if (savedDataHome) {
        setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

// A row nested deeper than any value the app writes reads as absent instead of overflowing the
// stack each time the store opens; it stays in the file.
TEST_F(KeyValueStoreTest, ARowNestedTooDeeplyReadsAsAbsent) {
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store);
        opened.store->set("kept", 1);
        ASSERT_TRUE(opened.store->flush());
    }
    // Written through SQLite directly, past the store's own checks. The value is well-formed JSON,
    // 200000 arrays inside one another against a limit of 512 levels, so its depth is the sole
    // reason to skip it.
    makeDatabase(_path, "PRAGMA locking_mode=EXCLUSIVE; INSERT INTO entries VALUES('deep', '" +
                            std::string(200000, '[') + std::string(200000, ']') + "');");
    DebugCapture capture;
    auto opened = KeyValueStore::open(_path);
    ASSERT_TRUE(opened.store) << opened.message;
    EXPECT_EQ(opened.store->keys(), std::vector<std::string>{"kept"});
    EXPECT_TRUE(capture.contains("nested deeper than 512 levels"));
}

TEST_F(KeyValueStoreTest, ASecondProcessIsToldTheStoreIsInUse) {
    auto first = KeyValueStore::open(_path);
    ASSERT_TRUE(first.store);
    first.store->set("owner", "first");
    // The flush puts the first holder's value on disk before the fork, so the file already exists
    // as a store when the child tries it.
    ASSERT_TRUE(first.store->flush());

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto second = KeyValueStore::open(_path);
        // A failed expectation in the child would not reach the parent's test result, so the
        // verdict is packed into the exit code: 0 only if no store came back, the status is IN_USE
        // and the message says so.
        bool clear = !second.store && second.status == KeyValueStore::OpenStatus::IN_USE &&
                     second.message.find("in use") != std::string::npos;
        _exit(clear ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process did not get a clear in-use error";

    // The first holder is untouched and goes on working.
    EXPECT_TRUE(asideFiles().empty());
    first.store->set("owner", "still first");
    EXPECT_TRUE(first.store->flush());
    first.store.reset();
    auto reopened = KeyValueStore::open(_path);
    ASSERT_TRUE(reopened.store);
    EXPECT_EQ(reopened.store->get("owner"), std::optional<json>("still first"));
}

// The log kept next to a closed store must not be replayed into another copy of the file, such
// as an older backup put back in its place.
TEST_F(KeyValueStoreTest, AKeptLogIsNotReplayedIntoARestoredBackup) {
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store);
        opened.store->set("weight", "backup");
        ASSERT_TRUE(opened.store->flush());
    }
    // Copies the main file alone, without any log. The closed store must therefore have "backup"
    // in that file already.
    fs::copy_file(_path, _path + ".backup");
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store);
        // Fifty flushes with about 2000 bytes each give the log plenty of newer pages. Replayed
        // into the old file, they would show as weight "later 49" and 51 keys instead of one.
        for (int i = 0; i < 50; ++i) {
            opened.store->set("weight", "later " + std::to_string(i));
            opened.store->set("extra" + std::to_string(i), std::string(2000, 'e'));
            ASSERT_TRUE(opened.store->flush());
        }
    }
    // Only the main file is put back; a log left by the newer store stays beside it.
    fs::copy_file(_path + ".backup", _path, fs::copy_options::overwrite_existing);
    auto restored = KeyValueStore::open(_path);
    ASSERT_TRUE(restored.store) << restored.message;
    EXPECT_EQ(restored.status, KeyValueStore::OpenStatus::OPENED) << restored.message;
    EXPECT_EQ(restored.store->get("weight"), std::optional<json>("backup"));
    EXPECT_EQ(restored.store->keys().size(), 1u);
}

// A writer killed at random moments, a few hundred times: every flush it reported as returned is
// in the file, each flush is whole (the counter and the list agree), the file opens without
// recovery and passes SQLite's full integrity check. Kills land anywhere: while the store is being
// made, opened, written or synced.
TEST_F(KeyValueStoreTest, EveryReturnedFlushSurvivesAKill) {
    constexpr int KILLS = 250;
    // The fixed seed repeats the same series of waits on each run, though where a kill lands still
    // depends on scheduling.
    std::mt19937 random(12345);
    // The highest counter reported by any writer so far, carried across rounds because they all
    // extend the same store; -1 means none yet.
    int lastAcked = -1;
    for (int round = 0; round < KILLS; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto opened = KeyValueStore::open(_path);
            if (!opened.store) {
                _exit(3);
            }
            auto& store = *opened.store;
            // A new store starts from -1 and an empty list, so the first flush writes counter 0
            // and the list [0]. From then on the list holds counter + 1 entries.
            int counter = store.get("counter").value_or(-1).get<int>();
            json log = store.get("log").value_or(json::array());
            for (int i = 0; i < 100000; ++i) {
                ++counter;
                log.push_back(counter);
                store.set("counter", counter);
                store.set("log", log);
                // Seven keys are rewritten in turn with 300 to 799 bytes, so that flushes also
                // replace rows of changing size. Counter 10, for example, writes 310 bytes to
                // "blob3".
                store.set("blob" + std::to_string(counter % 7), std::string(300 + counter % 500, 'x'));
                if (!store.flush()) {
                    _exit(4);
                }
                // The number is sent only after flush has returned true, which makes every number
                // the parent receives a promise the file must keep. A write this small to a pipe
                // is atomic, so a kill cannot leave half a number.
                if (write(fds[1], &counter, sizeof counter) != sizeof counter) {
                    _exit(5);
                }
            }
            _exit(0);
        }
        // With this copy closed, the drain after the kill ends once the dead child's end is gone.
        close(fds[1]);
        // Waiting for 0 to 3 reports varies the phase that is hit. With 0 the kill can land while
        // the store is still being made or opened.
        int wanted = std::uniform_int_distribution<int>(0, 3)(random);
        int value = 0;
        for (int got = 0; got < wanted && read(fds[0], &value, sizeof value) == sizeof value; ++got) {
            lastAcked = value;
        }
        // Land the kill anywhere inside the next steps, not just after a report.
        usleep(std::uniform_int_distribution<int>(0, 1500)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // An exit by itself means a failed open (3), flush (4) or report (5), or a loop that ran
        // to its end (0); the round then tested no kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            lastAcked = value;  // flushes that returned just before the kill
        }
        close(fds[0]);

        {
            auto opened = KeyValueStore::open(_path);
            ASSERT_TRUE(opened.store) << opened.message;
            ASSERT_NE(opened.status, KeyValueStore::OpenStatus::RECOVERED) << opened.message;
            int counter = opened.store->get("counter").value_or(-1).get<int>();
            // A higher counter is allowed, because a flush may finish just before the kill cuts
            // off its report. With 41 reported and 42 flushed, the file holds counter 42 and a
            // list of 43 entries.
            ASSERT_GE(counter, lastAcked) << "round " << round;
            json log = opened.store->get("log").value_or(json::array());
            ASSERT_EQ(static_cast<int>(log.size()), counter + 1) << "round " << round;
            for (int i = 0; i <= counter; ++i) {
                ASSERT_EQ(log[i].get<int>(), i) << "round " << round;
            }
        }
        // Runs in rounds 49, 99, 149, 199 and 249, after the block above has closed the store.
        if (round % 50 == 49) {
            ASSERT_EQ(integrityCheck(_path), "ok") << "round " << round;
        }
    }
    // Guards against a run that proves nothing because the writers were killed before they
    // flushed; 250 rounds must yield a counter above 125.
    EXPECT_GT(lastAcked, KILLS / 2) << "too few flushes returned between the kills";
}

// On a file system that fills up, a flush fails and keeps its changes pending; every flush that
// returned is still there, the file stays sound, and once there is room again the retry succeeds.
TEST_F(KeyValueStoreTest, AFullDiskLosesNoReturnedFlushAndTheRetrySucceeds) {
    const fs::path small = _dir / "small";
    fs::create_directories(small);
    if (mount("tornevik-test", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
        // Saved at once, since the cleanup on the next line may change errno.
        int reason = errno;
        fs::remove_all(_dir);
        GTEST_SKIP() << "a small file system cannot be mounted here (" << std::strerror(reason)
                     << "); the full-disk test needs to run as root where mount is allowed";
    }
    struct Unmount {
        fs::path at;
        // Runs when the test body ends, by any return, and so before TearDown deletes the folder;
        // a mount point that is still mounted cannot be removed. MNT_DETACH takes effect even if
        // something there is still in use.
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    _path = (small / "tornevik.db").string();
    // Room to give back once the disk is full.
    const fs::path spare = small / "spare";
    // Takes 262144 of the 1048576 bytes. What is left holds fewer than 40 blobs of 20000 bytes, so
    // the loop below meets a full disk long before its 1000 turns are over.
    std::ofstream(spare, std::ios::binary) << std::string(256 << 10, 's');

    int acked = -1;
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store) << opened.message;
        auto& store = *opened.store;
        bool full = false;
        for (int i = 0; i < 1000 && !full; ++i) {
            store.set("counter", i);
            store.set("blob" + std::to_string(i), std::string(20000, 'a' + i % 26));
            // The loop stops at the first failed flush, so that turn is acked + 1. If flush 12
            // fails, acked is 11 while the counter in memory is already 12.
            if (store.flush()) {
                acked = i;
            } else {
                full = true;
            }
        }
        ASSERT_TRUE(full) << "the file system never filled up";
        EXPECT_FALSE(store.lastError().empty());
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(store.get("counter"), std::optional<json>(acked + 1));  // memory keeps the change

        fs::remove(spare);
        // Nothing is set again before the retry, so the flush can succeed only with the changes it
        // kept pending. It completes the failed turn, hence the increment after it.
        ASSERT_TRUE(store.flush()) << store.lastError();
        ++acked;
    }
    auto opened = KeyValueStore::open(_path);
    ASSERT_TRUE(opened.store) << opened.message;
    EXPECT_EQ(opened.status, KeyValueStore::OpenStatus::OPENED);
    EXPECT_EQ(opened.store->get("counter"), std::optional<json>(acked));
    for (int i = 0; i <= acked; ++i) {
        // Every blob up to acked must be there, including the one whose first flush failed.
        ASSERT_TRUE(opened.store->has("blob" + std::to_string(i))) << i;
    }
    opened.store.reset();
    EXPECT_EQ(integrityCheck(_path), "ok");
}

}  // namespace

namespace {

// XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
// The store file is private to its owner from the start, as the exports are.
TEST_F(KeyValueStoreTest, ANewStoreIsReadableByItsOwnerOnly) {
    ASSERT_TRUE(KeyValueStore::open(_path).store);
    // The word struct is needed because a function named stat exists as well.
    struct stat info {};
    ASSERT_EQ(stat(_path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which must be exactly read and
    // write for the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Uses no fixture, as only path strings are computed and no file is touched.
TEST(KeyValueStorePathTest, TheDefaultPlaceFollowsXdgDataHome) {
    // Returns a copy, so the old value outlives the setenv calls, and keeps an unset variable
    // apart from an empty one.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto dataHome = saved("XDG_DATA_HOME"), home = saved("HOME");
    setenv("HOME", "/home/ana", 1);
    // Only an absolute value is used. An empty, a relative and an unset one all fall back to
    // .local/share under HOME.
    const std::pair<const char*, const char*> cases[] = {
        {"/srv/data", "/srv/data/tornevik/tornevik.db"},
        {"", "/home/ana/.local/share/tornevik/tornevik.db"},
        {"relative/data", "/home/ana/.local/share/tornevik/tornevik.db"},
        {nullptr, "/home/ana/.local/share/tornevik/tornevik.db"},
    };
    for (const auto& [value, expected] : cases) {
        if (value) {
            setenv("XDG_DATA_HOME", value, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        // The message picks a substitute text for the unset case, since a null pointer cannot be
        // printed as a string.
        EXPECT_EQ(KeyValueStore::defaultPath(), expected) << (value ? value : "(unset)");
    }
    // Depends on the unset case coming last in the list: XDG_DATA_HOME is absent here, so the path
    // is built from HOME. The name given replaces the file's stem, not the folder.
    EXPECT_EQ(KeyValueStore::defaultPath("other"), "/home/ana/.local/share/tornevik/other.db");
    // Puts both variables back, unsetting those that were not set before, so that later tests in
    // this process see the environment they started with.
    for (const auto& [name, value] : {std::pair{"XDG_DATA_HOME", dataHome}, std::pair{"HOME", home}}) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}

}  // namespace
