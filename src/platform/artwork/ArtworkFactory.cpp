/*
 * Makes display objects from checked artwork, a new object on every call of make. Shapes and clips
 * redraw their graphics by replaying the stored commands, and text fields and bitmaps are set up
 * from plain fields. A clip is assembled beforehand by addChild, which wraps each child's factory
 * in a create function stored in the frame's placement, so children are made only when that
 * function is called.
 */
#include "platform/artwork/ArtworkFactory.h"

#include <algorithm>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"

namespace platform {

// The operands in v are used by position, so their layout must agree with setOperands in the
// definition reader. Colours travel separately in color and color2, which is why lineStyle takes
// v[0], the colour and then v[1].
void ArtworkGraphicsOp::replay(const std::vector<ArtworkGraphicsOp>& ops, Graphics& g) {
    for (const auto& c : ops) {
        const double* v = c.v;
        switch (c.op) {
            case Op::LINE_STYLE:
                g.lineStyle(v[0], c.color, v[1]);
                break;
            case Op::BEGIN_FILL:
                g.beginFill(c.color, v[0]);
                break;
            case Op::BEGIN_GRADIENT:
                g.beginGradientFill(c.color, v[0], c.color2, v[1], v[2]);
                break;
            case Op::END_FILL:
                g.endFill();
                break;
            case Op::MOVE:
                g.moveTo(v[0], v[1]);
                break;
            case Op::LINE:
                g.lineTo(v[0], v[1]);
                break;
            case Op::CURVE:
                g.curveTo(v[0], v[1], v[2], v[3]);
                break;
            case Op::RECT:
                g.drawRect(v[0], v[1], v[2], v[3]);
                break;
            case Op::ROUND_RECT:
                g.drawRoundRect(v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case Op::CIRCLE:
                g.drawCircle(v[0], v[1], v[2]);
                break;
            case Op::ELLIPSE:
                g.drawEllipse(v[0], v[1], v[2], v[3]);
                break;
        }
    }
}

std::shared_ptr<DisplayObject> ArtworkShapeFactory::make() const {
    auto shape = std::make_shared<Shape>();
    shape->setSymbolName(symbol);
    ArtworkGraphicsOp::replay(graphics, shape->graphics());
    return shape;
}

std::shared_ptr<DisplayObject> ArtworkTextFactory::make() const {
    auto field = std::make_shared<TextField>();
    field->setSymbolName(symbol);
    field->setType(input ? TextFieldType::INPUT : TextFieldType::DYNAMIC);
    field->setMultiline(multiline);
    field->setWordWrap(wordWrap);
    field->setDisplayAsPassword(password);
    field->setSelectable(selectable);
    field->setWidth(width);
    field->setHeight(height);
    field->setRestrict(restrict);
    field->setMaxChars(maxChars);
    field->setTabIndex(tabIndex);
    field->setBackground(background);
    field->setBackgroundColor(backgroundColor);
    field->setBorder(border);
    field->setBorderColor(borderColor);
    // The format goes first: it applies to the text set after it.
    field->setDefaultTextFormat(format);
    if (html) {
        field->setHtmlText(text);
    } else {
        field->setText(text);
    }
    // Auto-size last, so that it fits the box to the text actually set.
    field->setAutoSize(autoSize);
    return field;
}

std::shared_ptr<DisplayObject> ArtworkBitmapFactory::make() const {
    // Each bitmap gets its own clone instead of sharing the factory's image; without an image it
    // is created with nullptr.
    auto bitmap = std::make_shared<Bitmap>(image ? image->clone() : nullptr, smoothing);
    bitmap->setSymbolName(symbol);
    return bitmap;
}

// Needs a list for the current frame already at the end of `children`, since it appends to
// children.back().
void ArtworkClipFactory::addChild(Timeline::Frame& frame, Timeline::Placement placement,
                                  std::shared_ptr<const Factory> factory, bool mouseEnabled) {
    // Any total above the limit means too many. Once either number is above it, the result is
    // pinned to limit + 1, so sums never exceed twice the limit and cannot grow until they
    // overflow.
    objects = objects > ArtworkPackage::MAX_INSTANCE_OBJECTS ||
                      factory->objects > ArtworkPackage::MAX_INSTANCE_OBJECTS
                  ? ArtworkPackage::MAX_INSTANCE_OBJECTS + 1
                  : objects + factory->objects;
    // A clip is one level deeper than its deepest child: children of depth 1 and 3 give at least
    // 4.
    depth = std::max(depth, factory->depth + 1);
    // The function holds copies of the factory pointer and the name. They must be captured before
    // the moves below empty `placement` and `factory`, and they keep the child's factory alive as
    // long as the function exists.
    placement.create = [factory, name = placement.name, mouseEnabled] {
        auto object = factory->make();
        object->setName(name);
        if (!mouseEnabled) {
            object->setMouseEnabled(false);
        }
        return object;
    };
    frame.placements.push_back(std::move(placement));
    children.back().push_back({std::move(factory), mouseEnabled});
}

std::shared_ptr<DisplayObject> ArtworkClipFactory::make() const {
    auto clip = std::make_shared<Clip>(timeline);
    clip->setSymbolName(symbol);
    ArtworkGraphicsOp::replay(graphics, clip->graphics());
    clip->setMouseChildren(mouseChildren);
    // Playing starts only after the graphics and the mouse setting are in place.
    if (play) {
        clip->play();
    }
    return clip;
}

}  // namespace platform
