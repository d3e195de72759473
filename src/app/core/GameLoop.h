#pragma once

#include <cstdint>

#include "framework/core/Q3VX_AbstractGameLoop.h"

// The app's game loop: 60 ticks a second, and the intro as its first screen.
//
//     auto loop = Q3VX_AbstractGameLoop::build<GameLoop>();
class GameLoop : public Q3VX_AbstractGameLoop {
public:
    static constexpr std::int32_t FRAME_RATE = 60;

    explicit GameLoop(std::int32_t framesPerSecond = FRAME_RATE);

protected:
    // Runs the base hook, then requests the intro (built at the first tick).
    void create() override;
};
