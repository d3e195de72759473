#pragma once

#include <cstdint>

#include "platform/sensors/PolledAccelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {

// A desktop stand-in for the phone on the exercise device, driven by one key (Space by default).
// The phone stands nearly upright (y near 1 g). Holding the key tilts it back, so z rises towards
// HELD_Z (past the 0.1 g a repetition needs); releasing it lets z fall towards RELEASED_Z (below
// 0). z follows its target smoothly, with the time constant TIME_CONSTANT_MS, and carries a little
// deterministic noise, as a real sensor would. Readings come at the update interval.
//
// A quick tap shorter than about 50 ms does not reach 0.1 g, and z passes below 0 about 110 ms
// after release: one press and release of the key is one repetition.
class KeyboardTiltAccelerometer : public PolledAccelerometer {
public:
    static constexpr int SPACE_KEY = 32;
    static constexpr double HELD_Z = 0.35;
    static constexpr double RELEASED_Z = -0.12;
    static constexpr double TIME_CONSTANT_MS = 80;
    static constexpr double NOISE = 0.004;

    explicit KeyboardTiltAccelerometer(int tiltKey = SPACE_KEY);

    // Fed by the back end with every key event; returns true when the key is the tilt key.
    bool handleKey(int keyCode, bool down) override;
    std::string label() const override { return "SIN MÓVIL: PULSA ESPACIO"; }
    void press() { _held = true; }
    void release() { _held = false; }
    bool isHeld() const { return _held; }

protected:
    void beforePolling() override;

private:
    void poll() override;
    double noise();

    int _tiltKey;
    bool _held = false;
    double _z = RELEASED_Z;
    std::int64_t _lastMs = 0;
    std::uint32_t _noiseState = 12345;
};

}  // namespace platform
