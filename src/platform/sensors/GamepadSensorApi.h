#pragma once

#include <string>

namespace platform {

// The few calls of a game-controller library that GamepadAccelerometer makes, so that tests can
// stand in for controllers (SDL's virtual joysticks have no motion sensors). A controller is an
// opaque handle from open(), valid until close().
class GamepadSensorApi {
public:
    using Handle = void*;

    virtual ~GamepadSensorApi() = default;

    // Lets the library notice controllers plugged in or pulled out and take new sensor values.
    virtual void update() = 0;
    virtual int deviceCount() = 0;
    // The controller at `index` (0 to deviceCount() - 1); nullptr when it is not a game controller.
    virtual Handle open(int index) = 0;
    virtual void close(Handle controller) = 0;
    virtual bool attached(Handle controller) = 0;
    virtual std::string name(Handle controller) = 0;
    virtual bool hasAccelerometer(Handle controller) = 0;
    virtual bool enableAccelerometer(Handle controller) = 0;
    // The accelerometer's latest values in m/s², gravity included, on the controller's axes: +x to
    // its right, +y up out of its face, +z towards the player holding it. False when there are none.
    virtual bool readAccelerometer(Handle controller, float values[3]) = 0;
};

}  // namespace platform
