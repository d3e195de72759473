#include "framework/core/Q3VX_AbstractState.h"

#include "framework/system/debug/console/Q3VX_Console.h"

Q3VX_AbstractState::Q3VX_AbstractState(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : _params(std::move(params)) {
    if (_params && _params->gameLoop())
        _gameLoop = _params->gameLoop();
    else
        Q3VX_Console::getInstance().addLog("Q3VX_AbstractState::Constructor", "gameloop parameter is null",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}

Q3VX_AbstractState::~Q3VX_AbstractState() = default;

void Q3VX_AbstractState::destroy() {}

void Q3VX_AbstractState::updateProgress() {}
