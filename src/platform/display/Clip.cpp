/*
 * Keeps a clip's children in step with the frame of its timeline being shown, and steps through
 * the frames while it plays. The public moves check the frame or label, set the play state and
 * hand over to showFrame, which matches the placements of the old and new frame by key to decide
 * which children stay, leave or are made. Playing is a listener registered with the Scheduler,
 * held just as long as the play flag is set. Adding and removing children runs listeners that may
 * move the clip again, so showFrame counts its changes and gives up when a newer one has taken
 * over.
 */
#include "platform/display/Clip.h"

#include <algorithm>

#include "platform/time/Scheduler.h"

namespace platform {

namespace {

// Used where there is no earlier placement to compare with, such as for a child just created, so
// every property has to be set.
void applyAll(DisplayObject& object, const Timeline::Placement& placement) {
    object.setPosition(placement.x, placement.y);
    object.setScaleX(placement.scaleX);
    object.setScaleY(placement.scaleY);
    object.setRotation(placement.rotation);
    object.setAlpha(placement.alpha);
    object.setVisible(placement.visible);
}

// Only what the artwork itself changes between the two frames, so that values set by the program
// survive a frame change.
void applyChanges(DisplayObject& object, const Timeline::Placement& from, const Timeline::Placement& to) {
    // With x at 10 on both frames, a child the program moved to 50 stays at 50; if the new frame
    // says 20, it goes to 20.
    if (from.x != to.x)
        object.setX(to.x);
    if (from.y != to.y)
        object.setY(to.y);
    if (from.scaleX != to.scaleX)
        object.setScaleX(to.scaleX);
    if (from.scaleY != to.scaleY)
        object.setScaleY(to.scaleY);
    if (from.rotation != to.rotation)
        object.setRotation(to.rotation);
    if (from.alpha != to.alpha)
        object.setAlpha(to.alpha);
    if (from.visible != to.visible)
        object.setVisible(to.visible);
}

// A null frame means nothing has been shown yet. When a key occurs twice in a frame, the first
// placement is found.
const Timeline::Placement* findPlacement(const Timeline::Frame* frame, const std::string& key) {
    if (!frame)
        return nullptr;
    for (const auto& placement : frame->placements) {
        if (placement.key == key)
            return &placement;
    }
    return nullptr;
}

}  // namespace

Clip::Clip() = default;

// The clip starts stopped, with the children of frame 1 already in place when the constructor
// returns.
Clip::Clip(std::shared_ptr<const Timeline> timeline) : _timeline(std::move(timeline)) {
    if (_timeline && !_timeline->frames.empty())
        showFrame(1);
}

Clip::~Clip() {
    setPlaying(false);
}

// At least 1, so that the range checks and the loop of a playing clip also work without a
// timeline.
int Clip::totalFrames() const {
    return _timeline && !_timeline->frames.empty() ? static_cast<int>(_timeline->frames.size()) : 1;
}

std::string Clip::currentLabel() const {
    if (!_timeline)
        return {};
    // With labels on frames 1 and 5 and frame 7 showing, this tries 7, 6 and then 5, whose first
    // label is returned.
    for (int frame = std::min(_currentFrame, totalFrames()); frame >= 1; --frame) {
        const auto& labels = _timeline->frames[frame - 1].labels;
        if (!labels.empty())
            return labels.front();
    }
    return {};
}

std::vector<FrameLabel> Clip::currentLabels() const {
    std::vector<FrameLabel> labels;
    if (!_timeline)
        return labels;
    for (std::size_t i = 0; i < _timeline->frames.size(); ++i) {
        for (const auto& label : _timeline->frames[i].labels)
            labels.push_back({label, static_cast<int>(i) + 1});
    }
    return labels;
}

bool Clip::hasLabel(const std::string& label) const {
    return frameOfLabel(label) > 0;
}

// The first frame carrying the label wins. An empty label is never found, so going to it fails
// like going to an unknown one.
int Clip::frameOfLabel(const std::string& label) const {
    if (!_timeline || label.empty())
        return -1;
    for (std::size_t i = 0; i < _timeline->frames.size(); ++i) {
        const auto& labels = _timeline->frames[i].labels;
        if (std::find(labels.begin(), labels.end(), label) != labels.end())
            return static_cast<int>(i) + 1;
    }
    return -1;
}

bool Clip::gotoAndStop(int frame) {
    // Checked before anything changes, so a refused move leaves a playing clip playing.
    if (frame < 1 || frame > totalFrames())
        return false;
    // Stopped before the frame changes, so a listener that calls play() during the change is not
    // overruled.
    setPlaying(false);
    showFrame(frame);
    return true;
}

bool Clip::gotoAndStop(const std::string& label) {
    int frame = frameOfLabel(label);
    return frame > 0 && gotoAndStop(frame);
}

bool Clip::gotoAndPlay(int frame) {
    if (frame < 1 || frame > totalFrames())
        return false;
    showFrame(frame);
    setPlaying(true);
    return true;
}

bool Clip::gotoAndPlay(const std::string& label) {
    int frame = frameOfLabel(label);
    return frame > 0 && gotoAndPlay(frame);
}

void Clip::play() {
    setPlaying(true);
}

void Clip::stop() {
    setPlaying(false);
}

bool Clip::nextFrame() {
    setPlaying(false);
    if (_currentFrame >= totalFrames())
        return false;
    showFrame(_currentFrame + 1);
    return true;
}

bool Clip::prevFrame() {
    setPlaying(false);
    if (_currentFrame <= 1)
        return false;
    showFrame(_currentFrame - 1);
    return true;
}

void Clip::setPlaying(bool playing) {
    // Keeps the clip to one registered listener: calling play() twice must not make it advance two
    // frames at a time.
    if (playing == _playing)
        return;
    _playing = playing;
    Scheduler& scheduler = Scheduler::instance();
    if (playing) {
        // The destructor removes the listener, so the plain pointer never outlives the clip.
        _frameListener = scheduler.addFrameListener([this](std::int64_t) { advance(); });
    } else {
        scheduler.removeFrameListener(_frameListener);
        _frameListener = 0;
    }
}

void Clip::advance() {
    // A listener of the frame change may drop the last reference to this clip.
    auto keep = weak_from_this().lock();
    // A clip of three frames goes 1, 2, 3, 1. With a single frame the target is the frame already
    // shown, and showFrame returns at once.
    int next = _currentFrame >= totalFrames() ? 1 : _currentFrame + 1;
    showFrame(next);
}

void Clip::showFrame(int frame) {
    if (!_timeline || frame < 1 || frame > static_cast<int>(_timeline->frames.size())) {
        _currentFrame = 1;
        return;
    }
    // The test of _built lets the first call through: _currentFrame is already 1 then, but no
    // child has been placed.
    if (_built && frame == _currentFrame)
        return;
    const Timeline::Frame& target = _timeline->frames[frame - 1];
    // Taken before _currentFrame is overwritten, since it is the frame the present children were
    // placed for.
    const Timeline::Frame* shown = _built ? &_timeline->frames[_currentFrame - 1] : nullptr;
    _currentFrame = frame;
    _built = true;
    // A nested call raises the counter past this value, which tells the outer call that its frame
    // is out of date.
    std::uint64_t change = ++_frameChanges;

    // The children of the new frame: those placed on both frames are kept (when the program has
    // not taken them away), the others are made.
    std::vector<std::pair<std::string, std::shared_ptr<DisplayObject>>> next;
    for (const auto& placement : target.placements) {
        std::shared_ptr<DisplayObject> child;
        for (const auto& [key, present] : _timelineChildren) {
            // A child that the program removed or moved to another parent is not taken back; a new
            // one is created for its key.
            if (key == placement.key && present->parent() == this)
                child = present;
        }
        const Timeline::Placement* before = findPlacement(shown, placement.key);
        if (child) {
            if (before)
                applyChanges(*child, *before, placement);
            else
                applyAll(*child, placement);
        } else {
            child = placement.create ? placement.create() : nullptr;
            // A placement that yields no object, or the clip itself, is left out of the frame.
            if (!child || child.get() == this)
                continue;
            child->setName(placement.name);
            applyAll(*child, placement);
        }
        next.emplace_back(placement.key, std::move(child));
    }

    // The new list is installed before any child is removed, so a frame change started by a
    // listener compares against this frame's children. The old list keeps the leaving ones alive
    // meanwhile.
    auto leaving = std::move(_timelineChildren);
    _timelineChildren = next;
    for (const auto& entry : leaving) {
        // Named apart from a structured binding, which clang does not let a lambda capture.
        const auto& present = entry.second;
        bool stays =
            std::any_of(next.begin(), next.end(), [&](const auto& e) { return e.second == present; });
        // A child that now has another parent is left there.
        if (!stays && present->parent() == this)
            removeChild(present.get());
        if (change != _frameChanges)
            return;  // a listener moved the clip to another frame, which has placed its children
    }
    // Timeline children sit at the bottom, in the frame's order; children added by code stay above.
    int index = 0;
    for (const auto& [key, child] : next) {
        if (child->parent() == this) {
            // If the clip holds [c, a], with c added by code, and the frame wants a and b, then a
            // moves to 0, giving [a, c], and b is inserted at 1, giving [a, b, c].
            placeChild(getChildIndex(child.get()), index++);
        } else if (addChildAt(child, std::min(index, numChildren()))) {
            index++;
        }
        if (change != _frameChanges)
            return;
    }
}

}  // namespace platform
