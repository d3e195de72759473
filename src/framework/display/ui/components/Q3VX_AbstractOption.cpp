/*
 * Replaces the base button's look handlers so that the frame label follows one flag, _check, which
 * is changed through setChecked.
 */
#include "framework/display/ui/components/Q3VX_AbstractOption.h"

Q3VX_AbstractOption::Q3VX_AbstractOption(std::string id, std::shared_ptr<platform::Clip> source,
                                         std::string value, Callback callback)
    : Q3VX_GenericButton(std::move(id), std::move(source), std::move(callback)), _value(std::move(value)) {
    setChecked(false);
}

void Q3VX_AbstractOption::setChecked(bool value) {
    _check = value;
    if (value)
        activateButton();
    else
        deactivateButton();
}

void Q3VX_AbstractOption::activateButton() {
    // After destroy the flag can still be set, but without a clip no look is tried and no error is
    // logged.
    if (_source)
        showLook(FRAME_MOUSE_CHECKED);
}

void Q3VX_AbstractOption::deactivateButton() {
    if (_source)
        showLook(FRAME_MOUSE_NORMAL);
}

void Q3VX_AbstractOption::onMouseOver() {
    showLook(_check ? FRAME_MOUSE_CHECKED_OVER : FRAME_MOUSE_OVER);
}

void Q3VX_AbstractOption::onMouseOut() {
    showLook(_check ? FRAME_MOUSE_CHECKED : FRAME_MOUSE_NORMAL);
}

void Q3VX_AbstractOption::onMouseDown() {
    // Pressing an option that is not ticked shows "mouse_checked", the release
    // "mouse_checked_over", and leaving it "mouse_checked" again.
    setChecked(!_check);
}

void Q3VX_AbstractOption::onMouseUp() {
    showLook(_check ? FRAME_MOUSE_CHECKED_OVER : FRAME_MOUSE_OVER);
}
