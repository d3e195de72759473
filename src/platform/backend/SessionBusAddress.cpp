#include "platform/backend/SessionBusAddress.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace platform {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool present(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool executableIn(const std::string& dir, const char* program) {
    if (dir.empty()) {
        return false;
    }
    const std::string path = (std::filesystem::path(dir) / program).string();
    return access(path.c_str(), X_OK) == 0;
}

bool onPath(const std::string& path, const char* program) {
    std::istringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry names the current folder, as it does for the exec family.
        if (executableIn(dir.empty() ? "." : dir, program)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool SessionBusAddress::launchCannotSucceed(const Environment& environment, const std::string& binDir) {
    if (!environment.address.empty()) {
        return false;
    }
    // The bus of a systemd user session, which the bus library finds before it launches anything.
    if (!environment.runtimeDir.empty() && present(std::filesystem::path(environment.runtimeDir) / "bus")) {
        return false;
    }
    return !executableIn(binDir, "dbus-launch") && !onPath(environment.path, "dbus-launch");
}

SessionBusAddress::Environment SessionBusAddress::current() {
    return {variable(VARIABLE), variable("XDG_RUNTIME_DIR"), variable("PATH")};
}

std::string SessionBusAddress::address() {
    return launchCannotSucceed(current()) ? UNREACHABLE : "";
}

}  // namespace platform
