#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A folder of the running test's own that stands in for the user's configuration folder
// ($XDG_CONFIG_HOME), so that no test reads the developer's settings; removed again at the end.
class TempConfigDir {
public:
    explicit TempConfigDir(const std::string& prefix)
        : _dir(std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(_dir);
        setenv("XDG_CONFIG_HOME", _dir.c_str(), 1);
    }
    ~TempConfigDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    TempConfigDir(const TempConfigDir&) = delete;
    TempConfigDir& operator=(const TempConfigDir&) = delete;

    const std::filesystem::path& path() const { return _dir; }

    // Writes `text` into the file `name` of the folder (making its folders) and returns its path.
    std::string writeFile(const std::string& name, const std::string& text) const {
        std::filesystem::path path = _dir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

private:
    std::filesystem::path _dir;
};
