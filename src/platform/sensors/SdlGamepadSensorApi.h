#pragma once

#include <string>

#include "platform/sensors/GamepadSensorApi.h"

namespace platform {

// GamepadSensorApi on SDL's game-controller API. The game-controller subsystem is started with
// the object and quit with it; a machine where it cannot start has no controllers.
class SdlGamepadSensorApi : public GamepadSensorApi {
public:
    SdlGamepadSensorApi();
    ~SdlGamepadSensorApi() override;

    void update() override;
    int deviceCount() override;
    Handle open(int index) override;
    void close(Handle controller) override;
    bool attached(Handle controller) override;
    std::string name(Handle controller) override;
    bool hasAccelerometer(Handle controller) override;
    bool enableAccelerometer(Handle controller) override;
    bool readAccelerometer(Handle controller, float values[3]) override;

private:
    bool _started;
};

}  // namespace platform
