#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/display/sprite/bitmapRender/Q3VX_FrameBitmapData.h"

// The frames of a rendered timeline, numbered from 1: entry n is the bitmap of timeline frame n.
// One frame may stand at several places (reused frames); ownership is shared, and destroy() frees
// each bitmap once.
class Q3VX_StructSecuence {
public:
    using Frame = std::shared_ptr<Q3VX_FrameBitmapData>;

    // A missing frame is logged and not appended.
    void addFrame(const Frame& frame);
    // Entry n (from 1), or nullptr out of range.
    Frame getFrame(std::int32_t n) const;
    const std::vector<Frame>& frameSecuence() const { return _frameSecuence; }
    void destroy();

private:
    std::vector<Frame> _frameSecuence;
};
