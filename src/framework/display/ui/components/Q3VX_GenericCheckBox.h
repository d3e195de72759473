#pragma once

#include "framework/display/ui/components/Q3VX_AbstractOption.h"

// An option whose disabling shows the unticked look while `checked` keeps its value; enabling again
// does not bring the ticked look back, the next pointer event does.
class Q3VX_GenericCheckBox : public Q3VX_AbstractOption {
public:
    Q3VX_GenericCheckBox(std::string id, std::shared_ptr<platform::Clip> source, std::string value,
                         Callback callback = nullptr);

    void setEnabled(bool value) override;
};
