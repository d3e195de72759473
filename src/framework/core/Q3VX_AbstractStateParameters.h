#pragma once

class Q3VX_AbstractGameLoop;

// The record every new state is built with. It names the loop that builds the state; the loop owns
// its states and outlives them, so the link is a plain pointer. A screen that needs more input may
// subclass it.
class Q3VX_AbstractStateParameters {
public:
    explicit Q3VX_AbstractStateParameters(Q3VX_AbstractGameLoop* gameLoop) : _gameLoop(gameLoop) {}
    virtual ~Q3VX_AbstractStateParameters() = default;

    Q3VX_AbstractGameLoop* gameLoop() const { return _gameLoop; }

private:
    Q3VX_AbstractGameLoop* _gameLoop;
};
