#pragma once

// An object that can be put on screen and taken off it.
class IWindow {
public:
    virtual ~IWindow() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
};
