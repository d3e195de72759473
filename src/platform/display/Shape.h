/*
 * Gives a display object one owned Graphics, whose recorded commands supply both its content
 * bounds and its painted bounds.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

// A leaf that shows vector drawing.
class Shape : public DisplayObject {
public:
    // The Graphics constructor only stores this pointer, before the Shape is complete.
    Shape() : _graphics(this) {}

    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }

    Rect contentBounds() const override { return _graphics.bounds(); }
    // A wholly transparent drawing gives an empty rectangle here, while contentBounds still
    // returns the drawing's bounds.
    Rect paintedBounds() const override { return _graphics.paintsNothing() ? Rect{} : _graphics.bounds(); }
    void drawContent(RenderContext& context) const override;
    bool hitContent(Point local, bool shapeFlag) const override;

private:
    Graphics _graphics;
};

}  // namespace platform
