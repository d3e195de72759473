/*
 * Wraps one clip in a container that can be put on a stage layer and taken off again. create turns
 * the two named children into buttons whose callbacks lead through onButtonClose and onButtonDrag
 * to hide, dragWindow and releaseWindow. show and hide only choose the layer id and leave the work
 * to showOnLayer and hideFromLayer, so a subclass for another layer must override both with the
 * same id.
 */
#include "framework/display/ui/Q3VX_AbstractWindow.h"

#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/debug/console/Q3VX_Console.h"

Q3VX_AbstractWindow::Q3VX_AbstractWindow(std::string id, std::shared_ptr<platform::Clip> source) {
    if (!source) {
        Q3VX_Console::getInstance().addLog("Q3VX_AbstractWindow::Q3VX_AbstractWindow", "The source is null",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        // Leaves _id empty as well as _source; the later methods that use the clip test for it.
        return;
    }
    _id = std::move(id);
    _source = std::move(source);
    addChild(_source);
}

Q3VX_AbstractWindow::~Q3VX_AbstractWindow() = default;

void Q3VX_AbstractWindow::create() {
    if (!_source)
        return;
    // The callback calls the virtual handler through this, so a subclass's onButtonClose is the
    // one that runs. A clip without this child leaves _btnClose null.
    if (auto clip = _source->getChildAs<platform::Clip>(BUTTON_CLOSE))
        _btnClose = std::make_shared<Q3VX_GenericButton>(
            BUTTON_CLOSE, clip,
            [this](const std::string& kind, Q3VX_GenericButton* button) { onButtonClose(kind, button); });
    if (auto clip = _source->getChildAs<platform::Clip>(BUTTON_DRAG))
        _btnDrag = std::make_shared<Q3VX_GenericButton>(
            BUTTON_DRAG, clip,
            [this](const std::string& kind, Q3VX_GenericButton* button) { onButtonDrag(kind, button); });
}

// An empty result makes showOnLayer and hideFromLayer return without touching the stage.
std::shared_ptr<platform::DisplayContainer> Q3VX_AbstractWindow::self() {
    return std::static_pointer_cast<platform::DisplayContainer>(shared());
}

void Q3VX_AbstractWindow::setPosition(double x, double y) {
    if (_source)
        _source->setPosition(x, y);
}

void Q3VX_AbstractWindow::showOnLayer(std::uint32_t layerId) {
    auto window = self();
    if (!window)
        return;
    // If the stage does not take the window, its pointer input settings stay as they were.
    if (!Q3VX_Stage::getInstance().addElement(window, static_cast<std::int32_t>(layerId), false))
        return;
    setMouseEnabled(true);
    setMouseChildren(true);
}

void Q3VX_AbstractWindow::hideFromLayer(std::uint32_t layerId) {
    auto window = self();
    // The parent test makes hiding a no-op for a window that is not on this layer, so destroy can
    // call hide whether or not the window is shown.
    if (window && parent() == Q3VX_Stage::getInstance().layer(static_cast<std::int32_t>(layerId)).get())
        Q3VX_Stage::getInstance().removeElement(window, static_cast<std::int32_t>(layerId));
}

void Q3VX_AbstractWindow::show() {
    showOnLayer(Q3VX_StageLayerTypes::INTERFACE);
}

void Q3VX_AbstractWindow::hide() {
    hideFromLayer(Q3VX_StageLayerTypes::INTERFACE);
}

void Q3VX_AbstractWindow::destroy() {
    // hide is virtual, so a subclass leaves its own layer here. The clip and the button objects
    // stay held by the window after destroy.
    hide();
    if (_btnClose)
        _btnClose->destroy();
    if (_btnDrag)
        _btnDrag->destroy();
}

void Q3VX_AbstractWindow::dragWindow() {
    if (_source)
        _source->startDrag(false);
}

void Q3VX_AbstractWindow::releaseWindow() {
    if (_source)
        _source->stopDrag();
}

void Q3VX_AbstractWindow::onButtonClose(const std::string& kind, Q3VX_GenericButton*) {
    // Only takes the window off its layer; the buttons keep working, so show can bring it back.
    if (kind == Q3VX_GenericButton::MOUSE_DOWN)
        hide();
}

// The button reports its other kinds here too, such as MOUSE_MOVE, and they are ignored.
void Q3VX_AbstractWindow::onButtonDrag(const std::string& kind, Q3VX_GenericButton*) {
    if (kind == Q3VX_GenericButton::MOUSE_DOWN)
        dragWindow();
    else if (kind == Q3VX_GenericButton::MOUSE_UP)
        releaseWindow();
}
