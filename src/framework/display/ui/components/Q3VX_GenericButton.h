#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "platform/display/Clip.h"
#include "platform/display/Point.h"
#include "platform/events/EventDispatcher.h"

// A push button driven by a clip of the artwork. The clip's frames labelled "mouse_normal",
// "mouse_over" and "mouse_down" are its looks; a look the clip lacks is simply not shown (the clip
// keeps its frame, nothing is logged). Every pointer event on the clip (over, out, down, up, move,
// wheel) first changes the look, then is stopped at the clip, then is reported to the callback with
// its kind text and the button. The button never owns the clip: whoever put the artwork on the
// display removes it.
//
// Defaults after construction: enabled (the clip and its children take pointer input), opacity 1,
// the normal look, the hand cursor on, no tab focus. While disabled the clip takes no pointer input
// and shows `disabledAlpha` (0.5 unless set); enabling or disabling never changes the frame shown.
//
// Variants may replace enabled (write), destroy, mouseEvents and the four look steps. The
// constructor runs the base class's prepareButton, so a variant whose first look differs sets it
// in its own constructor. A callback may destroy the button that calls it: nothing of the button is
// touched after the callback returns.
class Q3VX_GenericButton : public ICommonBehaviour {
public:
    using Callback = std::function<void(const std::string& kind, Q3VX_GenericButton* button)>;

    static constexpr double DEFAULT_DISABLED_ALPHA = 0.5;
    static constexpr const char* FRAME_MOUSE_NORMAL = "mouse_normal";
    static constexpr const char* FRAME_MOUSE_OVER = "mouse_over";
    static constexpr const char* FRAME_MOUSE_DOWN = "mouse_down";

    // The pointer event kinds reported to callbacks.
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";

    // A missing clip is logged and leaves the button inert; a missing callback is allowed.
    Q3VX_GenericButton(std::string id, std::shared_ptr<platform::Clip> source, Callback callback = nullptr);
    ~Q3VX_GenericButton() override;
    Q3VX_GenericButton(const Q3VX_GenericButton&) = delete;
    Q3VX_GenericButton& operator=(const Q3VX_GenericButton&) = delete;

    const std::shared_ptr<platform::Clip>& source() const { return _source; }
    const std::string& id() const { return _id; }

    // Whether the clip takes pointer input; false without a clip.
    bool enabled() const;
    virtual void setEnabled(bool value);
    double disabledAlpha() const { return _disabledAlpha; }
    // Takes effect the next time `enabled` is written.
    void setDisabledAlpha(double value) { _disabledAlpha = value; }
    bool tabEnabled() const;
    void setTabEnabled(bool value);

    void show();
    void hide();
    // The clip's position in its parent's coordinates.
    void setPosition(const platform::Point& position);

    void update() override {}
    // Stops listening and drops the callback and the clip, which stays on the frame it shows.
    void destroy() override;

protected:
    virtual void prepareButton();
    virtual void addListeners();
    virtual void removeListeners();
    // Whether the clip has a frame with exactly this label; logs a missing label or clip.
    virtual bool existFrameLabel(const std::string& label);
    virtual void mouseEvents(platform::Event& event);
    virtual void callCallback(const std::string& kind);
    virtual void onMouseOver();
    virtual void onMouseOut();
    virtual void onMouseDown();
    virtual void onMouseUp();
    virtual void onMouseMove() {}
    virtual void onMouseWheel() {}
    // Shows the frame of a label if the clip has it.
    void showLook(const std::string& label);
    // Whether a release comes from a press that began outside this button.
    bool pressedElsewhere(platform::Event& event) const;

    std::shared_ptr<platform::Clip> _source;
    std::string _id;
    Callback _eventCallback;
    double _disabledAlpha = DEFAULT_DISABLED_ALPHA;

private:
    std::vector<platform::EventDispatcher::ListenerId> _listeners;
};
