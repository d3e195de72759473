/*
 * Redirects HOME during static initialisation and keeps the old value for tests that ask for it.
 * One shared object holds both paths, and its destructor deletes the folder.
 */
#include "support/home/PrivateHome.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace tornevik::test {

namespace {

struct Home {
    std::string original;
    std::string path;

    Home() {
        if (const char* home = std::getenv("HOME")) {
            original = home;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "tornevik-test-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("tornevik tests: cannot make a private home");
            std::abort();
        }
        path = pattern;
        setenv("HOME", path.c_str(), 1);
        // With these unset, code following the XDG convention falls back to folders under the new
        // HOME.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            unsetenv(name);
        }
    }
    ~Home() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// Built on the first call, so a static initialiser elsewhere that asks earlier still gets a
// finished object.
Home& home() {
    static Home made;
    return made;
}

// Made before any test runs.
const bool MADE = (home(), true);

}  // namespace

const std::string& PrivateHome::path() {
    return home().path;
}

const std::string& PrivateHome::originalHome() {
    return home().original;
}

}  // namespace tornevik::test
