#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"

namespace frameworktest {

// A screen's artwork on the BACKGROUND layer with pointer input on, for the generic button and its
// variants: clips are placed at 100,100 and every report is recorded as kind@label-shown, with the
// component that made it.
class ButtonVariantsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        attachMain();
        artwork = std::make_shared<platform::DisplayContainer>();
        Q3VX_Stage::getInstance().addElement(artwork, Q3VX_StageLayerTypes::BACKGROUND, true);
    }

    std::shared_ptr<platform::Clip> place(std::shared_ptr<platform::Clip> clip) {
        clip->setPosition(100, 100);
        artwork->addChild(clip);
        return clip;
    }

    Q3VX_GenericButton::Callback recorder() {
        return [this](const std::string& kind, Q3VX_GenericButton* button) {
            reports.push_back(kind + "@" + (button->source() ? button->source()->currentLabel() : ""));
            reporters.push_back(button);
        };
    }

    std::shared_ptr<platform::DisplayContainer> artwork;
    std::vector<std::string> reports;
    std::vector<Q3VX_GenericButton*> reporters;  // the component that made each report
};

}  // namespace frameworktest
