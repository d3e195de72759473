#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/LocalDate.h"

// A store file of its own for each test, handed to LocalStorage; removed afterwards together with
// the singleton and the date override.
class TempStore {
public:
    TempStore() {
        _dir = std::filesystem::temp_directory_path() /
               ("tornevik-app-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        _path = (_dir / "tornevik.db").string();
        LocalStorage::useStorePath(_path);
    }
    ~TempStore() {
        LocalStorage::resetInstance();
        platform::LocalDate::clearOverride();
        std::filesystem::remove_all(_dir);
    }

    const std::string& path() const { return _path; }
    const std::filesystem::path& dir() const { return _dir; }

    // The singleton as a fresh run of the app would load it from the file.
    LocalStorage& restart() {
        LocalStorage::resetInstance();
        return LocalStorage::getInstance();
    }
    // The store's files (the database and its companions) with their contents, to show that
    // something left them exactly as they were.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(_dir))
            if (entry.path().filename().string().starts_with("tornevik.db"))
                found[entry.path().filename().string()] = readFile(entry.path());
        return found;
    }
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Opens the file directly (the singleton must be reset first: the file is locked while open).
    platform::KeyValueStore::OpenResult openRaw() const {
        return platform::KeyValueStore::open(_path, HistoryTables::layouts());
    }

    static void setToday(int year, int month, int day) {
        platform::LocalDate::setTodayOverride(*platform::LocalDate::fromYmd(year, month, day));
    }
    // "Now" at a local wall-clock time on a date.
    static void setNow(int year, int month, int day, int hour, int minute) {
        std::int64_t midnight = platform::LocalDate::fromYmd(year, month, day)->localMidnightEpochMs();
        platform::LocalDate::setNowOverride(midnight + (hour * 60 + minute) * 60000LL);
    }

private:
    std::filesystem::path _dir;
    std::string _path;
};
