/*
 * Passes the gamepad sensor calls on to SDL's game-controller functions, holding one reference to
 * that subsystem for the object's lifetime. _started records whether the subsystem came up.
 * Without it update() does nothing, deviceCount() is 0 and open() returns null, so the methods
 * that take a handle have none to work on.
 */
#include "platform/sensors/SdlGamepadSensorApi.h"

#include <SDL.h>

namespace platform {

namespace {
SDL_GameController* controllerOf(GamepadSensorApi::Handle handle) {
    return static_cast<SDL_GameController*>(handle);
}
}  // namespace

SdlGamepadSensorApi::SdlGamepadSensorApi() : _started(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

SdlGamepadSensorApi::~SdlGamepadSensorApi() {
    if (_started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepadSensorApi::update() {
    // Without a window's event loop nothing else pumps the joystick events that report hot-plug.
    if (_started) {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
    }
}

int SdlGamepadSensorApi::deviceCount() {
    // Counts all joysticks, not just game controllers; open() returns null for an index that is no
    // controller, so callers must expect gaps.
    return _started ? SDL_NumJoysticks() : 0;
}

GamepadSensorApi::Handle SdlGamepadSensorApi::open(int index) {
    if (!_started || !SDL_IsGameController(index))
        return nullptr;
    return SDL_GameControllerOpen(index);
}

void SdlGamepadSensorApi::close(Handle controller) {
    SDL_GameControllerClose(controllerOf(controller));
}

bool SdlGamepadSensorApi::attached(Handle controller) {
    return SDL_GameControllerGetAttached(controllerOf(controller)) == SDL_TRUE;
}

std::string SdlGamepadSensorApi::name(Handle controller) {
    const char* text = SDL_GameControllerName(controllerOf(controller));
    // SDL may have no name to give, and a std::string must not be built from a null pointer.
    return text ? text : "";
}

bool SdlGamepadSensorApi::hasAccelerometer(Handle controller) {
    return SDL_GameControllerHasSensor(controllerOf(controller), SDL_SENSOR_ACCEL) == SDL_TRUE;
}

bool SdlGamepadSensorApi::enableAccelerometer(Handle controller) {
    return SDL_GameControllerSetSensorEnabled(controllerOf(controller), SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
}

bool SdlGamepadSensorApi::readAccelerometer(Handle controller, float values[3]) {
    // The array needs room for three floats, and its contents count only when this returns true.
    return SDL_GameControllerGetSensorData(controllerOf(controller), SDL_SENSOR_ACCEL, values, 3) == 0;
}

}  // namespace platform
