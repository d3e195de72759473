/*
 * Draws its graphics and hit-tests either the drawn shape or just its bounding box.
 */
#include "platform/display/Shape.h"

namespace platform {

void Shape::drawContent(RenderContext& context) const {
    _graphics.draw(context);
}

bool Shape::hitContent(Point local, bool shapeFlag) const {
    return shapeFlag ? _graphics.hitTest(local) : _graphics.bounds().contains(local);
}

}  // namespace platform
