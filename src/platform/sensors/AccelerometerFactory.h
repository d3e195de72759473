#pragma once

#include <memory>
#include <string>

#include "platform/sensors/Accelerometer.h"

namespace platform {

// Makes the accelerometer source a setting names:
//   "none"      no accelerometer (no readings);
//   "sdl"       the device's sensor through SDL, or no accelerometer when the device has none;
//   "keyboard"  the keyboard tilt (Space);
//   "recording" a recorded-readings file at `recordingPath`, looping when `loop` is set;
//   "phyphox"   a phone running phyphox with remote access, `recordingPath` holding its address
//               (http://HOST:PORT);
//   "injected"  readings pushed by a test or a script.
// nullptr, with `error` set, for an unknown kind a recording that cannot be used or a refused
// phone address (named in the error).
class AccelerometerFactory {
public:
    static std::shared_ptr<Accelerometer> create(const std::string& kind, const std::string& recordingPath,
                                                 std::string& error, bool loop = false);
};

}  // namespace platform
