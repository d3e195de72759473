/*
 * Works out a nested clip's frame directly from the top frame instead of counting steps, so top
 * frames may be skipped or repeated.
 */
#include "framework/utils/Q3VX_SpriteChildrenUpdateStruct.h"

#include "platform/display/Clip.h"

// The count is read from the source member, since the clip parameter has already been moved from.
Q3VX_SpriteChildrenUpdateStruct::Q3VX_SpriteChildrenUpdateStruct(std::shared_ptr<platform::Clip> clip,
                                                                 std::int32_t start)
    : source(std::move(clip)), startFrame(start), totalFrames(source ? source->totalFrames() : 0) {
    if (source)
        source->gotoAndStop(1);
}

void Q3VX_SpriteChildrenUpdateStruct::updateFrame(std::int32_t topFrame) {
    // A count of 0 would make the remainder divide by zero.
    if (!source || totalFrames < 1)
        return;
    // The remainder is taken positive, so a top frame before the start still lands in range.
    const std::int32_t step = ((topFrame - startFrame) % totalFrames + totalFrames) % totalFrames;
    // Clip frames start at 1: start 5, 4 frames and top frame 10 give step 1, so frame 2.
    source->gotoAndStop(step + 1);
}

std::int32_t Q3VX_SpriteChildrenUpdateStruct::currentFrame() const {
    return source ? source->currentFrame() : 0;
}

void Q3VX_SpriteChildrenUpdateStruct::destroy() {
    if (source)
        source->gotoAndStop(1);
    source.reset();
}
