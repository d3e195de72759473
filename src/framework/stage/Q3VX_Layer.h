#pragma once

#include <memory>

#include "platform/display/DisplayContainer.h"

// One of the stage's six layers. The layer itself never takes pointer events; its children do when
// they were added with pointer events on. The capture flag decides whether the stage collects the
// layer's elements for pointer capture.
class Q3VX_Layer : public platform::DisplayContainer {
public:
    explicit Q3VX_Layer(bool mouseCaptureEnabled);

    // Puts the element on top of the layer (moving it if it is elsewhere), with its own and its
    // children's pointer events set to `mouseEvents`; a capture element gets useMouse false.
    bool addElement(const std::shared_ptr<platform::DisplayContainer>& element, bool mouseEvents);
    // Removes the element if it is a direct child; false if it was not there.
    bool removeElement(const std::shared_ptr<platform::DisplayContainer>& element);

    bool mouseCaptureEnabled() const { return _mouseCaptureEnabled; }
    void setMouseCaptureEnabled(bool value) { _mouseCaptureEnabled = value; }

private:
    bool _mouseCaptureEnabled;
};
