/*
 * Moves a content object with a dragging pointer and lets it coast after release. startDrag()
 * records where pointer and content are, continueDrag() places the content relative to that record
 * and collects timed samples, and release() turns the recent samples into a speed and starts a
 * tween. The tween's id stays in _throw so that a new drag, setPosition() or the destructor can
 * end it. Scrolling forward lowers the content's coordinate, from the origin (maximum) down to the
 * origin less the range (minimum).
 */
#include "platform/scroll/DragScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayObject.h"
#include "platform/time/Scheduler.h"

namespace platform {

namespace {

constexpr std::int64_t SPEED_WINDOW_US = 100'000;

// NaN passes straight through, because its comparisons are false; setPosition() therefore applies
// finiteOr() first.
double clampTo(double v, double low, double high) {
    return std::min(std::max(v, low), high);
}

double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The content's bounds in its parent's coordinates without the clipping of its own mask: a content
// masked by the window it is seen through still scrolls over its whole length.
Rect unmaskedBounds(const DisplayObject& content) {
    // The content and its children are measured in the content's own coordinates. Only the union
    // goes through the local matrix, which brings it to the parent units that the window's size
    // uses.
    Rect own = content.contentBounds();
    if (const auto* container = dynamic_cast<const DisplayContainer*>(&content)) {
        for (const auto& child : container->children())
            own = own.united(child->getBounds(&content));
    }
    return own.isEmpty() ? own : content.localMatrix().apply(own);
}

}  // namespace

DragScroll::DragScroll(const std::shared_ptr<DisplayObject>& content, const Settings& settings)
    : _content(content), _settings(settings) {
    // Non-finite values get the fallback first, then negative ones are raised to 0.
    _settings.duration = std::max(0.0, finiteOr(_settings.duration, 0.5));
    _settings.holdArea = std::max(0.0, finiteOr(_settings.holdArea, 0));
    _settings.boundsWidth = std::max(0.0, finiteOr(_settings.boundsWidth, 0));
    _settings.boundsHeight = std::max(0.0, finiteOr(_settings.boundsHeight, 0));
    if (content) {
        // Must be read before setPosition() below, which places the content relative to this
        // origin.
        _originX = content->x();
        _originY = content->y();
    }
    setPosition(_settings.initialPositionX, _settings.initialPositionY);
}

DragScroll::~DragScroll() {
    stop();
}

// Measured anew on each call, so the limits follow a content that grows or shrinks. A content 800
// wide in a window of 300 gives 500; a smaller content, a missing one or an axis that does not
// scroll gives 0.
double DragScroll::rangeX() const {
    auto content = _content.lock();
    return content && horizontal() ? std::max(0.0, unmaskedBounds(*content).width - _settings.boundsWidth)
                                   : 0.0;
}

double DragScroll::rangeY() const {
    auto content = _content.lock();
    return content && vertical() ? std::max(0.0, unmaskedBounds(*content).height - _settings.boundsHeight)
                                 : 0.0;
}

void DragScroll::setPosition(double fractionX, double fractionY) {
    // A throw left running would go on moving the content away from the position set here.
    stop();
    auto content = _content.lock();
    if (!content) {
        return;
    }
    if (horizontal()) {
        // With origin 10, range 500 and fraction 0.25 the content goes to 10 - 125 = -115.
        content->setX(_originX - rangeX() * clampTo(finiteOr(fractionX, 0), 0, 1));
    }
    if (vertical()) {
        content->setY(_originY - rangeY() * clampTo(finiteOr(fractionY, 0), 0, 1));
    }
}

// Uses the parent's coordinates because the content's own move along with the drag. On false, x
// and y are left unset. The drag methods rely on true meaning that the content exists, and use it
// without another test.
bool DragScroll::toParent(double stageX, double stageY, double& x, double& y) const {
    auto content = _content.lock();
    if (!content || !std::isfinite(stageX) || !std::isfinite(stageY)) {
        return false;
    }
    Point p{stageX, stageY};
    if (content->parent() != nullptr) {
        p = content->parent()->globalToLocal(p);
    }
    x = p.x;
    y = p.y;
    return true;
}

// With high at 0, a position of 40 gives 20; with low at -500, -540 gives -520.
double DragScroll::elastic(double position, double low, double high) const {
    if (_settings.holdToEnds) {
        return clampTo(position, low, high);
    }
    if (position > high) {
        return high + (position - high) / 2;
    }
    if (position < low) {
        return low - (low - position) / 2;
    }
    return position;
}

void DragScroll::startDrag(double stageX, double stageY) {
    double x, y;
    if (!toParent(stageX, stageY, x, y)) {
        return;
    }
    stop();  // a throw in progress ends where it is
    auto content = _content.lock();
    _touched = true;
    _moving = false;
    _touchX = x;
    _touchY = y;
    _startX = content->x();
    _startY = content->y();
    // Samples of an earlier drag would distort the speed of this one.
    _samples.clear();
    _samples.push_back({Scheduler::instance().nowMicros(), x, y});
}

void DragScroll::continueDrag(double stageX, double stageY) {
    double x, y;
    if (!_touched || !toParent(stageX, stageY, x, y)) {
        return;
    }
    auto content = _content.lock();
    double dx = x - _touchX, dy = y - _touchY;
    if (!_moving) {
        // Once set, this holds until release, even if the finger returns to its start. With both
        // axes enabled, passing the hold area on one of them frees both.
        _moving = (horizontal() && std::abs(dx) >= _settings.holdArea) ||
                  (vertical() && std::abs(dy) >= _settings.holdArea);
    }
    if (_moving) {
        if (horizontal()) {
            // Computed from the position at touch down and the whole movement, not step by step,
            // so the halving past an end never accumulates and moving the finger back undoes it.
            content->setX(elastic(_startX + dx, minX(), maxX()));
        }
        if (vertical()) {
            content->setY(elastic(_startY + dy, minY(), maxY()));
        }
    }
    std::int64_t now = Scheduler::instance().nowMicros();
    _samples.push_back({now, x, y});
    // At least two samples stay, however old they are; release() filters by age again, since time
    // may pass after the last move.
    while (_samples.size() > 2 && _samples.front().us < now - SPEED_WINDOW_US) {
        _samples.pop_front();
    }
}

double DragScroll::initialSlope() const {
    // How fast the easing curve starts, as a multiple of the mean speed; curves that start at rest
    // count as linear so that a throw still moves.
    const double h = 1e-4;
    // The slope is the curve's value just after its start divided by that small time: 0.0007 at
    // 0.0001 gives 7.
    return std::max(1.0, Easing::apply(_settings.ease, h) / h);
}

void DragScroll::release() {
    if (!_touched) {
        return;
    }
    // The flags are cleared before any early return, so the touch ends even when the content is
    // gone.
    _touched = false;
    bool wasMoving = _moving;
    _moving = false;
    auto content = _content.lock();
    if (!content || !wasMoving) {
        return;
    }
    // The finger's speed over its last 100 ms (none when it rested before letting go).
    std::int64_t now = Scheduler::instance().nowMicros();
    double speedX = 0, speedY = 0;
    std::deque<Sample> recent;
    for (const auto& s : _samples) {
        if (s.us >= now - SPEED_WINDOW_US) {
            recent.push_back(s);
        }
    }
    // Different times are needed to avoid dividing by zero; otherwise the speed stays 0. Moving 30
    // units in 0.06 seconds gives 500 units per second.
    if (recent.size() >= 2 && recent.back().us > recent.front().us) {
        double seconds = double(recent.back().us - recent.front().us) / 1e6;
        speedX = (recent.back().x - recent.front().x) / seconds;
        speedY = (recent.back().y - recent.front().y) / seconds;
    }
    // The eased throw starts at the finger's speed: distance × initial slope / duration = speed.
    double reach = _settings.duration / initialSlope();
    std::vector<std::pair<std::string, double>> values;
    if (horizontal()) {
        // A duration of 0.5 with slope 5 makes reach 0.1, so a speed of 500 carries the content 50
        // units. Even at speed 0 the clamp yields a target for a content past an end, which brings
        // it back.
        double target = clampTo(content->x() + speedX * reach, minX(), maxX());
        if (target != content->x()) {
            values.emplace_back("x", target);
        }
    }
    if (vertical()) {
        double target = clampTo(content->y() + speedY * reach, minY(), maxY());
        if (target != content->y()) {
            values.emplace_back("y", target);
        }
    }
    if (values.empty()) {
        return;
    }
    TweenOptions options;
    options.ease = _settings.ease;
    _throw = TweenEngine::instance().to(content, _settings.duration, values, options);
}

bool DragScroll::isThrowing() const {
    // The id is kept after a tween ends by itself, so a non-zero value alone does not prove that
    // the content is moving.
    return _throw != 0 && TweenEngine::instance().isActive(_throw);
}

void DragScroll::stop() {
    if (_throw != 0) {
        TweenEngine::instance().kill(_throw);
        _throw = 0;
    }
}

}  // namespace platform
