#pragma once

#include "framework/display/ui/components/Q3VX_GenericButton.h"

// A button that holds a ticked state, toggled by every press (before the callback runs, so the
// callback of MOUSE_DOWN reads the new state) and set from code through setChecked, which reports
// nothing. Looks: "mouse_normal" and "mouse_over" while not ticked, "mouse_checked" and
// "mouse_checked_over" while ticked; it has no "mouse_down" look. Starts not ticked. The value is
// carried for the caller and never interpreted.
class Q3VX_AbstractOption : public Q3VX_GenericButton {
public:
    static constexpr const char* FRAME_MOUSE_CHECKED = "mouse_checked";
    static constexpr const char* FRAME_MOUSE_CHECKED_OVER = "mouse_checked_over";

    Q3VX_AbstractOption(std::string id, std::shared_ptr<platform::Clip> source, std::string value,
                        Callback callback = nullptr);

    bool checked() const { return _check; }
    void setChecked(bool value);
    const std::string& value() const { return _value; }

protected:
    void activateButton();
    void deactivateButton();
    void onMouseOver() override;
    void onMouseOut() override;
    void onMouseDown() override;
    void onMouseUp() override;

    bool _check = false;
    std::string _value;
};
