/*
 * Finds an accelerometer through SDL and emits its values in g on each poll. open() takes one
 * reference to SDL's sensor subsystem, which passes to the object on success and is given back by
 * the destructor.
 */
#include "platform/sensors/SdlAccelerometer.h"

#include <SDL.h>

namespace platform {

std::shared_ptr<SdlAccelerometer> SdlAccelerometer::open() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        return nullptr;
    }
    for (int index = 0; index < SDL_NumSensors(); ++index) {
        if (SDL_SensorGetDeviceType(index) != SDL_SENSOR_ACCEL) {
            continue;
        }
        // A sensor that fails to open is passed over and the search goes on.
        if (SDL_Sensor* sensor = SDL_SensorOpen(index)) {
            return std::shared_ptr<SdlAccelerometer>(new SdlAccelerometer(sensor));
        }
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

SdlAccelerometer::~SdlAccelerometer() {
    // Polling ends before the sensor is closed, so no poll can read a closed handle.
    stop();
    SDL_SensorClose(static_cast<SDL_Sensor*>(_sensor));
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

AccelerometerReading SdlAccelerometer::fromSi(const float values[3], std::int64_t timeMs) {
    return {values[0] / STANDARD_GRAVITY, values[1] / STANDARD_GRAVITY, values[2] / STANDARD_GRAVITY, timeMs};
}

void SdlAccelerometer::poll() {
    // The event loop updates sensors too; an explicit update keeps readings fresh either way.
    SDL_SensorUpdate();
    float values[3] = {0, 0, 0};
    // A failed read emits nothing, so listeners never get the zeros set above.
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(_sensor), values, 3) == 0) {
        emit(fromSi(values, Scheduler::instance().now()));
    }
}

}  // namespace platform
