/*
 * Keeps at most one controller open and turns its sensor values into readings. poll() drives the
 * work: it looks for a controller through rescan() when there is none or the open one has gone,
 * then reads, converts, checks and emits. An opened handle is either kept in _controller until
 * closeController() or closed at once.
 */
#include "platform/sensors/GamepadAccelerometer.h"

#include <cmath>

namespace platform {

GamepadAccelerometer::GamepadAccelerometer(std::shared_ptr<GamepadSensorApi> api) : _api(std::move(api)) {
    rescan();
}

GamepadAccelerometer::~GamepadAccelerometer() {
    // The polling ends before the handle it reads from is closed.
    stop();
    closeController();
}

std::string GamepadAccelerometer::label() const {
    return _controller ? "MANDO: " + (_name.empty() ? std::string("SIN NOMBRE") : _name) : "SIN MANDO";
}

std::string GamepadAccelerometer::hint() const {
    return _controller ? "" : "Conecta un mando con sensor de movimiento, por cable o Bluetooth.";
}

// With the controller stood on its grips, the far end up, its z is -9.80665, which gives y = +1: a
// phone held upright.
AccelerometerReading GamepadAccelerometer::fromController(const float values[3], std::int64_t timeMs) {
    return {values[0] / STANDARD_GRAVITY, -values[2] / STANDARD_GRAVITY, values[1] / STANDARD_GRAVITY,
            timeMs};
}

void GamepadAccelerometer::closeController() {
    if (_controller) {
        _api->close(_controller);
        _controller = nullptr;
        _name.clear();
    }
}

void GamepadAccelerometer::rescan() {
    _lastScanMs = Scheduler::instance().now();
    // Comes before the attached() test, so that the test sees a controller that has just been
    // pulled out.
    _api->update();
    if (_controller && _api->attached(_controller))
        return;
    const bool hadOne = _controller != nullptr;
    closeController();
    for (int index = 0; index < _api->deviceCount() && !_controller; ++index) {
        GamepadSensorApi::Handle controller = _api->open(index);
        if (!controller)
            continue;
        if (_api->hasAccelerometer(controller) && _api->enableAccelerometer(controller)) {
            _controller = controller;
            _name = _api->name(controller);
        } else {
            _api->close(controller);
        }
    }
    // Silent when there was no controller before and there is none now, so repeated fruitless
    // scans announce nothing.
    if (hadOne || _controller)
        changed();
}

void GamepadAccelerometer::poll() {
    const std::int64_t now = Scheduler::instance().now();
    if (!_controller || !_api->attached(_controller)) {
        // A lost controller is replaced at once, while having none waits RESCAN_MS between scans.
        if (_controller || now - _lastScanMs >= RESCAN_MS)
            rescan();
        if (!_controller)
            return;
    } else {
        _api->update();
    }
    float values[3];
    if (!_api->readAccelerometer(_controller, values))
        return;
    const AccelerometerReading reading = fromController(values, now);
    for (double axis : {reading.x, reading.y, reading.z})
        if (!std::isfinite(axis) || std::abs(axis) > MAX_G)
            return;
    emit(reading);
}

}  // namespace platform
