#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

    fs::path _dir;
    std::string _path;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopenAndTheFileIsPlainSql) {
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
    reopened.store.reset();

    // The sqlite3 tool reads a value as JSON text.
    std::string command = "sqlite3 '" + _path + "' \"SELECT value FROM entries WHERE key='basicData'\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    size_t length = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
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
        ASSERT_TRUE(store.flush());
        store.remove("a");
        store.set("b", nullptr);
        store.set("c", std::nan(""));
        EXPECT_EQ(store.keys(), std::vector<std::string>{"d"});
        ASSERT_TRUE(store.flush());
    }
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store);
        EXPECT_EQ(opened.store->keys(), std::vector<std::string>{"d"});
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
    EXPECT_FALSE(opened.store->set("name", std::string("bad \xff\xfe")));
    EXPECT_EQ(opened.store->get("name"), std::optional<json>("ok"));
    EXPECT_TRUE(opened.store->flush());
}

TEST_F(KeyValueStoreTest, AnUnusablePathFailsWithAMessage) {
    std::ofstream(_dir.string() + "-file") << "x";  // a file where a folder would have to be
    for (const std::string& path : {std::string(), _dir.string() + "-file/tornevik.db"}) {
        auto opened = KeyValueStore::open(path);
        EXPECT_FALSE(opened.store) << path;
        EXPECT_EQ(opened.status, KeyValueStore::OpenStatus::FAILED) << path;
        EXPECT_FALSE(opened.message.empty());
    }
    fs::remove(_dir.string() + "-file");
}

TEST_F(KeyValueStoreTest, DamagedFilesAreMovedAsideAndAnEmptyStoreStarts) {
    struct Case {
        const char* name;
        bool truncate;  // otherwise garbage
    };
    for (const Case& c : {Case{"truncated", true}, Case{"garbage", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        {
            auto opened = KeyValueStore::open(_path);
            ASSERT_TRUE(opened.store);
            for (int i = 0; i < 40; ++i) {
                opened.store->set("key" + std::to_string(i), std::string(1500, 'a' + i % 26));
            }
            ASSERT_TRUE(opened.store->flush());
        }
        // A lone file (copied without its log): the log would otherwise restore every page.
        fs::remove(_path + "-wal");
        if (c.truncate) {
            fs::resize_file(_path, fs::file_size(_path) / 3);
        } else {
            std::ofstream(_path, std::ios::binary | std::ios::trunc)
                << std::string(9000, '\x5a') << "not a store";
        }
        const std::string before = readFile(_path);

        DebugCapture capture;
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store) << opened.message;
        EXPECT_EQ(opened.status, KeyValueStore::OpenStatus::RECOVERED);
        EXPECT_TRUE(opened.store->keys().empty());
        EXPECT_TRUE(capture.contains(opened.movedAsidePath)) << opened.message;
        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].string(), opened.movedAsidePath);
        EXPECT_EQ(readFile(opened.movedAsidePath), before);  // nothing of the old file is lost

        // The fresh store works and keeps what it is given.
        opened.store->set("fresh", 1);
        ASSERT_TRUE(opened.store->flush());
        opened.store.reset();
        auto again = KeyValueStore::open(_path);
        ASSERT_TRUE(again.store);
        EXPECT_EQ(again.status, KeyValueStore::OpenStatus::OPENED);
        EXPECT_EQ(again.store->get("fresh"), std::optional<json>(1));
    }
}

TEST_F(KeyValueStoreTest, ASecondProcessIsToldTheStoreIsInUse) {
    auto first = KeyValueStore::open(_path);
    ASSERT_TRUE(first.store);
    first.store->set("owner", "first");
    ASSERT_TRUE(first.store->flush());

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto second = KeyValueStore::open(_path);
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
    fs::copy_file(_path, _path + ".backup");
    {
        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store);
        for (int i = 0; i < 50; ++i) {
            opened.store->set("weight", "later " + std::to_string(i));
            opened.store->set("extra" + std::to_string(i), std::string(2000, 'e'));
            ASSERT_TRUE(opened.store->flush());
        }
    }
    fs::copy_file(_path + ".backup", _path, fs::copy_options::overwrite_existing);
    auto restored = KeyValueStore::open(_path);
    ASSERT_TRUE(restored.store) << restored.message;
    EXPECT_EQ(restored.status, KeyValueStore::OpenStatus::OPENED) << restored.message;
    EXPECT_EQ(restored.store->get("weight"), std::optional<json>("backup"));
    EXPECT_EQ(restored.store->keys().size(), 1u);
}

// A writer killed at random moments: every flush it reported as returned is in the file, each
// flush is whole (the counter and the list agree), and the file opens without recovery.
TEST_F(KeyValueStoreTest, EveryReturnedFlushSurvivesAKill) {
    std::mt19937 random(12345);
    int lastAcked = -1;
    for (int round = 0; round < 12; ++round) {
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
            int counter = store.get("counter").value_or(-1).get<int>();
            json log = store.get("log").value_or(json::array());
            for (int i = 0; i < 100000; ++i) {
                ++counter;
                log.push_back(counter);
                store.set("counter", counter);
                store.set("log", log);
                store.set("blob" + std::to_string(counter % 7), std::string(300 + counter % 500, 'x'));
                if (!store.flush()) {
                    _exit(4);
                }
                if (write(fds[1], &counter, sizeof counter) != sizeof counter) {
                    _exit(5);
                }
            }
            _exit(0);
        }
        close(fds[1]);
        int wanted = std::uniform_int_distribution<int>(1, 40)(random);
        int value = 0;
        for (int got = 0; got < wanted && read(fds[0], &value, sizeof value) == sizeof value; ++got) {
            lastAcked = value;
        }
        // Land the kill anywhere inside the next flushes, not just after a report.
        usleep(std::uniform_int_distribution<int>(0, 600)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            lastAcked = value;  // flushes that returned just before the kill
        }
        close(fds[0]);

        auto opened = KeyValueStore::open(_path);
        ASSERT_TRUE(opened.store) << opened.message;
        ASSERT_EQ(opened.status, KeyValueStore::OpenStatus::OPENED) << opened.message;
        int counter = opened.store->get("counter").value_or(-1).get<int>();
        EXPECT_GE(counter, lastAcked) << "round " << round;
        json log = opened.store->get("log").value_or(json::array());
        ASSERT_EQ(static_cast<int>(log.size()), counter + 1);
        EXPECT_EQ(log.back().get<int>(), counter);
    }
}

}  // namespace

namespace {

// XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
TEST(KeyValueStorePathTest, TheDefaultPlaceFollowsXdgDataHome) {
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto dataHome = saved("XDG_DATA_HOME"), home = saved("HOME");
    setenv("HOME", "/home/ana", 1);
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
        EXPECT_EQ(KeyValueStore::defaultPath(), expected) << (value ? value : "(unset)");
    }
    EXPECT_EQ(KeyValueStore::defaultPath("other"), "/home/ana/.local/share/tornevik/other.db");
    for (const auto& [name, value] : {std::pair{"XDG_DATA_HOME", dataHome}, std::pair{"HOME", home}}) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}

}  // namespace
