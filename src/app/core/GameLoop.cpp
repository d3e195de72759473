/*
 * Runs the base hook first, then requests the intro, so the loop starts on that screen.
 */
#include "app/core/GameLoop.h"

#include "framework/core/Q3VX_StateClass.h"

#include "app/states/StateIntro.h"

GameLoop::GameLoop(std::int32_t framesPerSecond) : Q3VX_AbstractGameLoop(framesPerSecond) {}

void GameLoop::create() {
    Q3VX_AbstractGameLoop::create();
    changeState(Q3VX_StateClass::of<StateIntro>());
}
