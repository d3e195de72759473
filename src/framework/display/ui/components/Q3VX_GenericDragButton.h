#pragma once

#include <optional>

#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/system/input/IMouseMove.h"
#include "framework/system/input/IMouseStage.h"
#include "platform/display/Rect.h"

// A button whose clip can be dragged: a press makes the clip follow the pointer, keeping the offset
// found at the press, with its position held within the bounds (parent coordinates; a width or a
// height of 0 holds that coordinate at the bounds' edge); without bounds it moves freely.
//
// While pressed, every pointer move on the clip and every processed stage-wide move reports
// MOUSE_DRAG (a move on the clip is then not stopped, so the stage-wide input sees it too); the
// report carries no position, callers read the clip's. The drag ends with a release on the clip or
// anywhere else on the stage: the normal look is shown, the clip stops following and MOUSE_UP is
// reported.
//
// The button is subscribed to the pointer input from construction, with or without a clip, until
// destroy() (or its destruction).
class Q3VX_GenericDragButton : public Q3VX_GenericButton, public IMouseMove, public IMouseStage {
public:
    static constexpr const char* MOUSE_DRAG = "onDrag";

    // The bounds come before the callback.
    Q3VX_GenericDragButton(std::string id, std::shared_ptr<platform::Clip> source,
                           std::optional<platform::Rect> bounds = std::nullopt, Callback callback = nullptr);
    ~Q3VX_GenericDragButton() override;

    // Applies from the next press.
    void setBounds(std::optional<platform::Rect> bounds) { _bounds = bounds; }
    const std::optional<platform::Rect>& bounds() const { return _bounds; }
    bool isPressed() const { return _flagMouseDown; }

    void mouseMove(const platform::Point& position) override;
    void mouseDownStage(const platform::Point&) override {}
    void mouseUpStage(const platform::Point& position) override;

    void destroy() override;

protected:
    void mouseEvents(platform::Event& event) override;
    void onMouseDown() override;
    void onMouseUp() override;

    std::optional<platform::Rect> _bounds;
    bool _flagMouseDown = false;

private:
    void unsubscribe();
    bool _subscribed = false;
};
