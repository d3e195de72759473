#pragma once

#include <memory>

#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/core/Q3VX_AbstractMain.h"
#include "framework/core/Q3VX_StateClass.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/DisplayRoot.h"

// The app's stage on a headless backend and its virtual clock: a loop at 60 ticks and the main
// object on the root, with the debug console kept shut as the app's entry keeps it. The stage is
// one for the process, so a program makes one of these and keeps it.
class HeadlessApp {
public:
    HeadlessApp() {
        Q3VX_Console::getInstance().setDebugEnabled(false);
        loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
        main = std::make_shared<Q3VX_AbstractMain>(loop, 640, 1136);
        backend.root().addChild(main);
    }

    // Asks the loop for the screen and runs the one tick that performs the change.
    template <class State>
    std::shared_ptr<State> open() {
        loop->changeState(Q3VX_StateClass::of<State>());
        backend.advance(loop->timerPeriod());
        return std::dynamic_pointer_cast<State>(loop->currentState());
    }

    platform::HeadlessBackend backend;
    std::shared_ptr<Q3VX_AbstractGameLoop> loop;
    std::shared_ptr<Q3VX_AbstractMain> main;
};
