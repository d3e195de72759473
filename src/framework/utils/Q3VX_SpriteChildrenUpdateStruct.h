#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/ICommonBehaviour.h"

namespace platform {
class Clip;
}

// A nested clip kept in step with the top timeline while a sequence is rendered: it plays one frame
// per top frame from the top frame where it was first met, wrapping at its own end. It starts on its
// first frame and goes back to it when destroyed.
class Q3VX_SpriteChildrenUpdateStruct : public ICommonBehaviour {
public:
    Q3VX_SpriteChildrenUpdateStruct(std::shared_ptr<platform::Clip> source, std::int32_t startFrame);

    // Puts the nested clip on frame ((topFrame - startFrame) mod its frame count) + 1.
    void updateFrame(std::int32_t topFrame);
    std::int32_t currentFrame() const;

    void update() override {}
    void destroy() override;

    std::shared_ptr<platform::Clip> source;
    std::int32_t startFrame;
    std::int32_t totalFrames;
};
