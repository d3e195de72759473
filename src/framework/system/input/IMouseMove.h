#pragma once

#include "platform/display/Point.h"

// Receives every processed pointer move, in display-root coordinates.
class IMouseMove {
public:
    virtual ~IMouseMove() = default;
    virtual void mouseMove(const platform::Point& position) = 0;
};
