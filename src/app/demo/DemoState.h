#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/TextField.h"

// A screen of three push buttons on the BACKGROUND layer, made from the artwork's A_Button, whose
// looks follow the pointer. Every report of a button is written to the log (and to the debug
// output, so that it can be followed in a terminal) and shown in the status line.
class DemoState : public Q3VX_AbstractState {
public:
    static constexpr const char* LOG_ORIGIN = "DemoState::onButton";

    explicit DemoState(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _buttons; }
    const std::shared_ptr<platform::DisplayContainer>& screen() const { return _screen; }
    const std::shared_ptr<platform::TextField>& status() const { return _status; }

protected:
    void create() override;

private:
    void addButton(const std::string& id, const std::string& caption, double y);
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    static void setCaption(Q3VX_GenericButton& button, const std::string& caption);

    std::shared_ptr<platform::DisplayContainer> _screen;
    std::shared_ptr<platform::TextField> _status;
    std::vector<std::shared_ptr<Q3VX_GenericButton>> _buttons;
    std::vector<std::string> _captions;
};
