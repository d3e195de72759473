/*
 * Runs a drag from press to release, with _flagMouseDown telling whether one is under way. A press
 * reaches onMouseDown through the base class's event handling, while moves and releases may come
 * from the clip or from the stage-wide input. Both release routes use onMouseUp, which clears the
 * flag and stops the clip.
 */
#include "framework/display/ui/components/Q3VX_GenericDragButton.h"

#include "framework/system/input/Q3VX_InputMouse.h"

Q3VX_GenericDragButton::Q3VX_GenericDragButton(std::string id, std::shared_ptr<platform::Clip> source,
                                               std::optional<platform::Rect> bounds, Callback callback)
    : Q3VX_GenericButton(std::move(id), std::move(source), std::move(callback)), _bounds(bounds) {
    auto& input = Q3VX_InputMouse::getInstance();
    input.suscribeMove(this);
    input.suscribeStage(this);
    _subscribed = true;
}

Q3VX_GenericDragButton::~Q3VX_GenericDragButton() {
    // The pointer input holds plain pointers: it must never reach a dead button.
    unsubscribe();
    if (_source && _flagMouseDown)
        _source->stopDrag();
}

void Q3VX_GenericDragButton::unsubscribe() {
    // The flag lets both destroy() and the destructor call this, with the second call doing
    // nothing.
    if (!_subscribed)
        return;
    auto& input = Q3VX_InputMouse::getInstance();
    input.unsuscribeMove(this);
    input.unsuscribeStage(this);
    _subscribed = false;
}

void Q3VX_GenericDragButton::destroy() {
    // Has to come before the base class's destroy(), which drops the clip that stopDrag() needs.
    if (_source && _flagMouseDown)
        _source->stopDrag();
    _flagMouseDown = false;
    Q3VX_GenericButton::destroy();
    unsubscribe();
}

void Q3VX_GenericDragButton::mouseEvents(platform::Event& event) {
    if (_flagMouseDown && event.type() == MOUSE_MOVE) {
        callCallback(MOUSE_DRAG);
        return;
    }
    Q3VX_GenericButton::mouseEvents(event);
}

void Q3VX_GenericDragButton::onMouseDown() {
    Q3VX_GenericButton::onMouseDown();
    _flagMouseDown = true;
    // Without bounds a null pointer is passed, which leaves the drag unlimited.
    if (_source)
        _source->startDrag(false, _bounds ? &*_bounds : nullptr);
}

void Q3VX_GenericDragButton::onMouseUp() {
    // The pointer may have left the clip during the drag, so the look is the normal one.
    Q3VX_GenericButton::onMouseOut();
    _flagMouseDown = false;
    if (_source)
        _source->stopDrag();
}

void Q3VX_GenericDragButton::mouseMove(const platform::Point&) {
    if (_flagMouseDown)
        callCallback(MOUSE_DRAG);
}

void Q3VX_GenericDragButton::mouseUpStage(const platform::Point&) {
    // A release on the clip has already cleared the flag, so the same release seen stage-wide is
    // not reported twice.
    if (!_flagMouseDown)
        return;
    // The drag is ended before the report, because the callback may destroy the button.
    onMouseUp();
    callCallback(MOUSE_UP);
}
