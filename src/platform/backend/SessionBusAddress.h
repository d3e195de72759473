#pragma once

#include <string>

namespace platform {

// SDL reaches the desktop's session bus (input methods, the screen saver) while its video starts.
// With no address in the environment and no bus in the user's runtime folder, the bus library
// looks for one by starting `dbus-launch`: a fork of the whole process and a wait, at every start,
// that can only fail where dbus-launch is not installed. In that case alone, an object of this
// class names a bus address that fails at once while it lives, and puts the variable back as it
// was when it dies, so that programs started later see the environment the user gave.
//
// The environment is not safe to change while another thread reads it: make and drop the object
// while the calling thread is the only one.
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

    SessionBusAddress();
    ~SessionBusAddress();
    SessionBusAddress(const SessionBusAddress&) = delete;
    SessionBusAddress& operator=(const SessionBusAddress&) = delete;

    // Whether the unreachable address is in the environment now.
    bool replaced() const { return _replaced; }

private:
    bool _replaced = false;
};

}  // namespace platform
