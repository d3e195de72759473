#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DisplayObject;

// The frames of a clip, shared (immutable) by every instance of one artwork symbol.
//
// Each frame lists the children placed on it. A placement's `key` identifies one timeline child
// across frames: when a clip changes frame, a child whose key is placed on both frames keeps its
// identity (the same object), and takes the new frame's placement values only where they differ
// from the old frame's (so properties a program changed survive a page change unless the artwork
// itself moves the child).
struct Timeline {
    struct Placement {
        std::string key;   // unique within the timeline
        std::string name;  // instance name ("" for none)
        std::function<std::shared_ptr<DisplayObject>()> create;
        double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
        bool visible = true;
        bool sameValues(const Placement& o) const {
            return x == o.x && y == o.y && scaleX == o.scaleX && scaleY == o.scaleY &&
                   rotation == o.rotation && alpha == o.alpha && visible == o.visible;
        }
    };
    struct Frame {
        std::vector<std::string> labels;
        std::vector<Placement> placements;  // in drawing order
    };
    std::vector<Frame> frames;  // frame n is frames[n - 1]
};

struct FrameLabel {
    std::string name;
    int frame;  // from 1
};

}  // namespace platform
