#pragma once

#include <cstdint>

#include "framework/system/input/IMouseMove.h"
#include "framework/system/input/IMouseStage.h"
#include "platform/display/Rect.h"

// An element that takes part in pointer capture: the pointer input hit-tests it by its bounds and
// the alpha of its colour at the point against its threshold, and calls its handlers.
class IMouseCapture : public IMouseMove, public IMouseStage {
public:
    virtual void mouseDown() = 0;
    virtual void mouseUp() = 0;
    virtual void mouseOver() = 0;
    virtual void mouseOut() = 0;
    virtual void mouseWheel() = 0;
    virtual void doubleClick() = 0;
    // The 32-bit ARGB colour at a display-root point (alpha in the top 8 bits).
    virtual std::uint32_t getPixel32(const platform::Point& position) = 0;
    // The bounding rectangle in display-root coordinates.
    virtual platform::Rect getObjectBounds() = 0;
    // The hit threshold, an alpha from 0 to 255.
    virtual void setAlphaOpacity(std::uint32_t alpha) = 0;
    virtual std::uint32_t getAlphaOpacity() = 0;
    // Whether the stage currently collects the element.
    virtual bool useMouse() const = 0;
    virtual void setUseMouse(bool value) = 0;
};
