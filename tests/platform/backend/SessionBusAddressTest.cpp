/*
 * Pins down when starting a session bus is hopeless and what address results. The fixture builds
 * real folders on disk, and the first test passes their paths straight to the check, so the
 * process environment plays no part. The second test goes through the environment instead,
 * changing the variables before each call.
 */
#include "platform/backend/SessionBusAddress.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/TempConfigDir.h"

using platform::SessionBusAddress;

namespace {

// A folder with a runtime folder holding a bus, a folder holding dbus-launch and an empty one.
class SessionBusAddressTest : public ::testing::Test {
protected:
    SessionBusAddressTest() {
        _folder.writeFile("runtime/bus", "");
        std::string launcher = _folder.writeFile("launcher/dbus-launch", "#!/bin/sh\n");
        // A newly written file normally has no execute bit, so a lookup that tests for one would
        // pass over the launcher.
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
        std::filesystem::create_directories(_folder.path() / "empty");
    }
    std::string dir(const char* name) const { return (_folder.path() / name).string(); }

    TempConfigDir _folder{"session-bus"};
};

TEST_F(SessionBusAddressTest, onlyAMissingLauncherWithNothingElseToGoOnIsFutile) {
    struct Case {
        const char* what;
        std::string address, runtimeDir, path, binDir;
        bool futile;
    } cases[] = {
        {"nothing at all", "", "", dir("empty"), dir("empty"), true},
        {"an address given", "unix:path=/run/user/1/bus", "", dir("empty"), dir("empty"), false},
        {"a bus in the runtime folder", "", dir("runtime"), dir("empty"), dir("empty"), false},
        {"a runtime folder without a bus", "", dir("empty"), dir("empty"), dir("empty"), true},
        {"the launcher where the library looks first", "", "", dir("empty"), dir("launcher"), false},
        {"the launcher on the PATH", "", "", dir("empty") + ":" + dir("launcher"), dir("empty"), false},
        {"an empty PATH", "", "", "", dir("empty"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With PATH "empty:launcher" the first entry holds nothing, so false is reached only if
        // the search goes on to the second.
        EXPECT_EQ(SessionBusAddress::launchCannotSucceed({c.address, c.runtimeDir, c.path}, c.binDir),
                  c.futile);
    }
}

TEST_F(SessionBusAddressTest, theAddressIsTheUnreachableOneOnlyWhereTheLaunchIsFutile) {
    // Cleared so that the session running the tests cannot supply a bus of its own.
    unsetenv(SessionBusAddress::VARIABLE);
    unsetenv("XDG_RUNTIME_DIR");
    setenv("PATH", dir("empty").c_str(), 1);
    // No launcher folder is passed, so the default one applies and the answer depends on the
    // machine.
    const bool futile = SessionBusAddress::launchCannotSucceed(SessionBusAddress::current());
    EXPECT_EQ(SessionBusAddress::address(), futile ? SessionBusAddress::UNREACHABLE : "");
    setenv("PATH", dir("launcher").c_str(), 1);
    EXPECT_EQ(SessionBusAddress::address(), "");
}

}  // namespace
