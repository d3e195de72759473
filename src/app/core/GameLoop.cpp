#include "app/core/GameLoop.h"

#include "framework/core/Q3VX_StateClass.h"

#if __has_include("app/states/StateIntro.h")
#include "app/states/StateIntro.h"
#define TORNEVIK_HAS_INTRO 1
#endif

GameLoop::GameLoop(std::int32_t framesPerSecond) : Q3VX_AbstractGameLoop(framesPerSecond) {}

void GameLoop::create() {
    Q3VX_AbstractGameLoop::create();
#ifdef TORNEVIK_HAS_INTRO
    changeState(Q3VX_StateClass::of<StateIntro>());
#endif
}
