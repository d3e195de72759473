/*
 * Adds one step to an option's enabling: after the base class has applied the value, a clip left
 * without pointer input gets deactivateButton().
 */
#include "framework/display/ui/components/Q3VX_GenericCheckBox.h"

Q3VX_GenericCheckBox::Q3VX_GenericCheckBox(std::string id, std::shared_ptr<platform::Clip> source,
                                           std::string value, Callback callback)
    : Q3VX_AbstractOption(std::move(id), std::move(source), std::move(value), std::move(callback)) {}

void Q3VX_GenericCheckBox::setEnabled(bool value) {
    if (!_source)
        return;
    Q3VX_AbstractOption::setEnabled(value);
    // Asks the clip rather than value, so the look follows the state actually reached.
    if (!_source->mouseEnabled())
        deactivateButton();
}
