#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "platform/display/DisplayContainer.h"

// The root object of an app: the container the platform attaches to its display root. When it is
// on the display root (at once, or as soon as it is added) it initialises, once and in this order,
// the stage with its six layers, the keyboard input and the pointer input. It keeps its loop alive.
class Q3VX_AbstractMain : public platform::DisplayContainer {
public:
    Q3VX_AbstractMain(std::shared_ptr<Q3VX_AbstractGameLoop> gameLoop, std::int32_t stageWidth,
                      std::int32_t stageHeight);
    ~Q3VX_AbstractMain() override;

    bool isInitialised() const { return _initialised; }

protected:
    std::shared_ptr<Q3VX_AbstractGameLoop> _gameLoop;
    std::int32_t _stageWidth;
    std::int32_t _stageHeight;

private:
    void initialise();

    platform::EventDispatcher::ListenerId _addedListener = 0;
    bool _initialised = false;
};
