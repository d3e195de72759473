/*
 * Picks a folder for Xlib's compiled compose tables and makes it ready. prepared() chains the
 * steps: current() reads the environment, folder() derives a path without creating anything, and
 * prepare() creates that folder and checks it. An empty string means "no folder" throughout.
 */
#include "platform/backend/ComposeCacheFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

std::string ComposeCacheFolder::folder(const Environment& environment) {
    if (environment.root || environment.cacheGiven || environment.home.empty()) {
        return "";
    }
    std::error_code error;
    // With the error_code overload, a home that cannot be examined counts as having no such folder
    // instead of throwing.
    if (fs::is_directory(fs::path(environment.home) / ".compose-cache", error)) {
        return "";  // Xlib's own folder in the home, which it uses as it is
    }
    fs::path cacheHome = environment.cacheHome;
    if (cacheHome.empty() || !cacheHome.is_absolute()) {
        cacheHome = fs::path(environment.home) / ".cache";
    }
    return (cacheHome / "tornevik" / "compose").string();
}

ComposeCacheFolder::Environment ComposeCacheFolder::current() {
    const char* home = std::getenv("HOME");
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return {std::getenv(VARIABLE) != nullptr, home != nullptr ? home : "",
            cacheHome != nullptr ? cacheHome : "", geteuid() == 0};
}

bool ComposeCacheFolder::prepare(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    // A folder that exists already is no error here, so later starts pass and just set the
    // permissions again.
    fs::create_directories(folder, error);
    // Xlib takes no cache from a folder that another user owns or may write.
    if (error || chmod(folder.c_str(), S_IRWXU) != 0) {
        return false;
    }
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

std::string ComposeCacheFolder::prepared() {
    std::string chosen = folder(current());
    return prepare(chosen) ? chosen : "";
}

}  // namespace platform
