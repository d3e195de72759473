#pragma once

#include "platform/display/Point.h"

// Receives every press and release that reaches the display root (a press on a button is stopped
// there and does not arrive), in display-root coordinates.
class IMouseStage {
public:
    virtual ~IMouseStage() = default;
    virtual void mouseDownStage(const platform::Point& position) = 0;
    virtual void mouseUpStage(const platform::Point& position) = 0;
};
