#pragma once

#include <string>

namespace platform {

// SDL reaches the desktop's session bus (input methods, the screen saver) while its video starts.
// With no address in the environment and no bus in the user's runtime folder, the bus library
// looks for one by starting `dbus-launch`: a fork of the whole process and a wait, at every start,
// that can only fail where dbus-launch is not installed. In that case alone, SDL's start is given
// an address that fails at once (an EnvironmentOverride of VARIABLE with address()).
class SessionBusAddress {
public:
    // What the bus library would have to go on.
    struct Environment {
        std::string address;     // DBUS_SESSION_BUS_ADDRESS
        std::string runtimeDir;  // XDG_RUNTIME_DIR
        std::string path;        // PATH
    };

    static constexpr const char* VARIABLE = "DBUS_SESSION_BUS_ADDRESS";
    // A socket address that cannot be connected to: /dev/null is never a socket.
    static constexpr const char* UNREACHABLE = "unix:path=/dev/null";

    // Whether looking for the session bus can only end in a failed start of dbus-launch: no address
    // given, nothing at the runtime folder's "bus", and no dbus-launch in `binDir` (where the bus
    // library tries first) nor on the PATH.
    static bool launchCannotSucceed(const Environment& environment, const std::string& binDir = "/usr/bin");
    static Environment current();
    // UNREACHABLE where launchCannotSucceed() for the current environment, else empty (nothing to
    // override).
    static std::string address();
};

}  // namespace platform
