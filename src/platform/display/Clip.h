#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayContainer.h"
#include "platform/display/Timeline.h"

namespace platform {

// A container with a timeline of numbered frames (from 1) and labels. A clip without a timeline
// has one frame and behaves as a plain container. Children added by code stay across frame
// changes, above the timeline's children; timeline children follow the rule of Timeline.
//
// Going to a frame out of range, or to a label the clip does not have, returns false and leaves
// the clip where it is (playing or not), without any message. Going to the frame already shown
// changes no child. A playing clip advances one frame per display frame of the Scheduler and
// loops to frame 1 after the last.
class Clip : public DisplayContainer {
public:
    Clip();
    explicit Clip(std::shared_ptr<const Timeline> timeline);
    ~Clip() override;

    int currentFrame() const { return _currentFrame; }
    int totalFrames() const;
    // The label of the current frame or, failing that, of the nearest labelled frame before it.
    std::string currentLabel() const;
    std::vector<FrameLabel> currentLabels() const;  // every label of the timeline, by frame
    bool hasLabel(const std::string& label) const;
    int frameOfLabel(const std::string& label) const;  // -1 when absent

    bool gotoAndStop(int frame);
    bool gotoAndStop(const std::string& label);
    bool gotoAndPlay(int frame);
    bool gotoAndPlay(const std::string& label);
    void play();
    void stop();
    bool isPlaying() const { return _playing; }
    bool nextFrame();  // stops; false at the last frame
    bool prevFrame();  // stops; false at frame 1

    const std::shared_ptr<const Timeline>& timeline() const { return _timeline; }

private:
    void showFrame(int frame);
    void setPlaying(bool playing);
    void advance();

    std::shared_ptr<const Timeline> _timeline;
    int _currentFrame = 1;
    bool _playing = false;
    std::uint64_t _frameListener = 0;
    bool _built = false;              // the timeline children of the current frame have been placed
    std::uint64_t _frameChanges = 0;  // tells a frame change that a listener started another
    // The timeline children present now, by placement key.
    std::vector<std::pair<std::string, std::shared_ptr<DisplayObject>>> _timelineChildren;
};

}  // namespace platform
