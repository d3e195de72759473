/*
 * Puts elements into a layer and takes them out, setting their pointer flags on entry; a null
 * element is logged as a framework error and refused.
 */
#include "framework/stage/Q3VX_Layer.h"

#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/IMouseCapture.h"

Q3VX_Layer::Q3VX_Layer(bool mouseCaptureEnabled) : _mouseCaptureEnabled(mouseCaptureEnabled) {
    setMouseEnabled(false);
}

bool Q3VX_Layer::addElement(const std::shared_ptr<platform::DisplayContainer>& element, bool mouseEvents) {
    if (!element) {
        Q3VX_Console::getInstance().addLog("Q3VX_Layer::addElement",
                                           "The element to be added can not be null",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return false;
    }
    element->setMouseEnabled(mouseEvents);
    element->setMouseChildren(mouseEvents);
    // Elements without the capture interface give a null cast and are left alone. The stage's
    // capture list skips elements with useMouse off, so a capture element stays out of it until
    // useMouse is turned on after this call.
    if (auto* capture = dynamic_cast<IMouseCapture*>(element.get()))
        capture->setUseMouse(false);
    return addChild(element);
}

bool Q3VX_Layer::removeElement(const std::shared_ptr<platform::DisplayContainer>& element) {
    if (!element) {
        Q3VX_Console::getInstance().addLog("Q3VX_Layer::removeElement",
                                           "The element to be removed can not be null",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return false;
    }
    // An element held elsewhere stays where it is, and no log is written.
    if (element->parent() != this)
        return false;
    return removeChild(element.get());
}
