#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

class DisplayObject;

// Touch drag-scrolling with inertia for a content object seen through a window (its mask).
//
// The content's position when the component is made is the window's origin: at 0 % the content's
// left (top) edge lies there, at 100 % its right (bottom) edge meets the window's far edge. The
// owner feeds it a drag: start (touch down), continue (moves) and release, with pointer positions
// in display-root coordinates.
//
// - The content follows the finger only once the finger has moved at least `holdArea` units
//   along a scrolling axis from where it touched down; from then on the touched point stays under
//   the finger (the content catches up with the movement made inside the hold area).
// - Past either end the content follows at half the finger's movement beyond the end, unless
//   `holdToEnds` clamps it there.
// - On release the content keeps moving with the finger's speed (measured over the last 100 ms)
//   and slows down along `ease` over `duration` seconds, stopping inside the bounds; a content
//   released past an end comes back to it. A content smaller than the window stays at its origin.
// - A new touch during a throw stops the throw where it is and starts a new drag from there.
//
// The scroll range is the content's drawn size less the window's; a mask on the content itself
// (usually the window) does not shorten it.
//
// The component holds the content weakly and does nothing once the content is gone.
class DragScroll {
public:
    enum class Axis { HORIZONTAL, VERTICAL, BOTH };

    struct Settings {
        Axis axis = Axis::VERTICAL;
        Ease ease = Ease::EXPO_OUT;
        double duration = 0.5;  // seconds of the throw after a release
        double holdArea = 20;   // units the finger moves before the content follows
        bool holdToEnds = false;
        double boundsWidth = 0;  // the window's size, in the content's parent units
        double boundsHeight = 0;
        double initialPositionX = 0;  // 0 to 1: the share of the scroll range already scrolled
        double initialPositionY = 0;
    };

    DragScroll(const std::shared_ptr<DisplayObject>& content, const Settings& settings);
    ~DragScroll();
    DragScroll(const DragScroll&) = delete;
    DragScroll& operator=(const DragScroll&) = delete;

    void startDrag(double stageX, double stageY);
    void continueDrag(double stageX, double stageY);
    void release();
    // Stops a throw where it is.
    void stop();

    bool isTouched() const { return _touched; }
    bool isMoving() const { return _moving; }  // following the finger
    bool isThrowing() const;

    // The allowed positions of the content (in its parent's coordinates).
    double minX() const { return _originX - rangeX(); }
    double maxX() const { return _originX; }
    double minY() const { return _originY - rangeY(); }
    double maxY() const { return _originY; }
    // Scrolls to a share of the range (0 to 1) at once, stopping any throw.
    void setPosition(double fractionX, double fractionY);

    const Settings& settings() const { return _settings; }

private:
    struct Sample {
        std::int64_t us;
        double x, y;
    };
    bool horizontal() const { return _settings.axis != Axis::VERTICAL; }
    bool vertical() const { return _settings.axis != Axis::HORIZONTAL; }
    double rangeX() const;
    double rangeY() const;
    double elastic(double position, double low, double high) const;
    // The pointer in the content's parent coordinates.
    bool toParent(double stageX, double stageY, double& x, double& y) const;
    double initialSlope() const;

    std::weak_ptr<DisplayObject> _content;
    Settings _settings;
    double _originX = 0, _originY = 0;
    bool _touched = false, _moving = false;
    double _touchX = 0, _touchY = 0;  // finger at touch down, parent coordinates
    double _startX = 0, _startY = 0;  // content at touch down
    std::deque<Sample> _samples;
    TweenEngine::Id _throw = 0;
};

}  // namespace platform
