/*
 * Turns the pointer events of a clip into looks and callback reports. Each listener feeds
 * mouseEvents, which runs the matching look step, stops the event and finishes in callCallback.
 * The enabled, visible, tab and position settings live in the clip, not in the button, so code
 * that changes the clip directly changes the button too. The listeners capture a plain pointer to
 * the button, so they have to be removed before it dies or lets go of the clip.
 */
#include "framework/display/ui/components/Q3VX_GenericButton.h"

#include <algorithm>

#include "framework/system/debug/console/Q3VX_Console.h"

namespace {
void logError(const char* origin, const char* message) {
    Q3VX_Console::getInstance().addLog(origin, message, Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

Q3VX_GenericButton::Q3VX_GenericButton(std::string id, std::shared_ptr<platform::Clip> source,
                                       Callback callback)
    : _source(std::move(source)), _id(std::move(id)), _eventCallback(std::move(callback)) {
    prepareButton();
}

// A virtual call made from a destructor reaches this class's removeListeners, so a subclass
// override does not run here.
Q3VX_GenericButton::~Q3VX_GenericButton() {
    // The clip may outlive the button: its listeners must not call into a dead one.
    removeListeners();
}

void Q3VX_GenericButton::prepareButton() {
    if (!_source) {
        logError("Q3VX_GenericButton::prepareButton", "The source is null");
        return;
    }
    _source->setMouseEnabled(true);
    _source->setButtonMode(true);
    _source->setTabChildren(false);
    _source->setTabEnabled(false);
    Q3VX_GenericButton::setEnabled(true);
    // Reuses the pointer-out step to show the normal look before any listener is attached.
    onMouseOut();
    addListeners();
}

// Read from the clip on each call, so after destroy() it is false and mouseEvents ignores whatever
// still arrives.
bool Q3VX_GenericButton::enabled() const {
    return _source && _source->mouseEnabled();
}

void Q3VX_GenericButton::setEnabled(bool value) {
    if (!_source)
        return;
    _source->setMouseEnabled(value);
    _source->setMouseChildren(value);
    _source->setAlpha(value ? 1.0 : _disabledAlpha);
}

bool Q3VX_GenericButton::tabEnabled() const {
    return _source && _source->tabEnabled();
}

void Q3VX_GenericButton::setTabEnabled(bool value) {
    if (_source)
        _source->setTabEnabled(value);
}

void Q3VX_GenericButton::show() {
    if (_source)
        _source->setVisible(true);
}

void Q3VX_GenericButton::hide() {
    if (_source)
        _source->setVisible(false);
}

void Q3VX_GenericButton::setPosition(const platform::Point& position) {
    if (_source)
        _source->setPosition(position.x, position.y);
}

void Q3VX_GenericButton::destroy() {
    // Must precede the reset of the clip, since removeListeners needs the clip to detach from it.
    removeListeners();
    _eventCallback = nullptr;
    _source.reset();
}

void Q3VX_GenericButton::addListeners() {
    // A second call while listeners are registered does nothing; otherwise each event would be
    // handled twice.
    if (!_source || !_listeners.empty())
        return;
    for (const char* kind : {MOUSE_OVER, MOUSE_OUT, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_WHEEL})
        _listeners.push_back(
            _source->addEventListener(kind, [this](platform::Event& event) { mouseEvents(event); }));
}

void Q3VX_GenericButton::removeListeners() {
    if (_source)
        for (auto listener : _listeners)
            _source->removeEventListener(listener);
    _listeners.clear();
}

bool Q3VX_GenericButton::existFrameLabel(const std::string& label) {
    if (label.empty()) {
        logError("Q3VX_GenericButton::existFrameLabel", "FrameLabel can't be null");
        return false;
    }
    if (!_source) {
        logError("Q3VX_GenericButton::existFrameLabel", "The source button is null");
        return false;
    }
    auto labels = _source->currentLabels();
    // The match is exact and case-sensitive; a label that is not found returns false without a log
    // entry.
    return std::any_of(labels.begin(), labels.end(),
                       [&](const platform::FrameLabel& frame) { return frame.name == label; });
}

void Q3VX_GenericButton::showLook(const std::string& label) {
    if (existFrameLabel(label))
        _source->gotoAndStop(label);
}

void Q3VX_GenericButton::mouseEvents(platform::Event& event) {
    // Synthetic events can reach a disabled or destroyed clip; the platform itself sends none.
    if (!enabled())
        return;
    const std::string kind = event.type();
    // Example: a press on button A released over button B. B shows its over look, but its callback
    // is not run and the event travels on.
    if (kind == MOUSE_UP && pressedElsewhere(event)) {
        // A drag or a press that began elsewhere ends here: the look follows the pointer, but the
        // button was not pressed, and whatever began the press still hears the release.
        onMouseUp();
        return;
    }
    // A kind outside these six returns early, neither stopped nor reported.
    if (kind == MOUSE_OVER)
        onMouseOver();
    else if (kind == MOUSE_OUT)
        onMouseOut();
    else if (kind == MOUSE_DOWN)
        onMouseDown();
    else if (kind == MOUSE_UP)
        onMouseUp();
    else if (kind == MOUSE_MOVE)
        onMouseMove();
    else if (kind == MOUSE_WHEEL)
        onMouseWheel();
    else
        return;
    // Stopped before the callback runs, since the callback may destroy this button.
    event.stopImmediatePropagation();
    // The kind is passed from a local string, so it stays valid even if the callback destroys the
    // button.
    callCallback(kind);
}

bool Q3VX_GenericButton::pressedElsewhere(platform::Event& event) const {
    // An event that is not a pointer event, or that names no living display object as its related
    // one, counts as this button's own.
    auto* pointer = dynamic_cast<platform::PointerEvent*>(&event);
    if (!pointer || !_source)
        return false;
    auto pressed = std::dynamic_pointer_cast<platform::DisplayObject>(pointer->relatedObject.lock());
    if (!pressed)
        return false;
    // Walks from the pressed object up through its parents, so a press that began on a child of
    // the clip still belongs to this button.
    for (const platform::DisplayObject* node = pressed.get(); node; node = node->parent())
        if (node == _source.get())
            return false;
    return true;
}

void Q3VX_GenericButton::callCallback(const std::string& kind) {
    if (!_eventCallback)
        return;
    // A copy: the callback may destroy the button, and with it the stored callback.
    Callback callback = _eventCallback;
    callback(kind, this);
}

void Q3VX_GenericButton::onMouseOver() {
    showLook(FRAME_MOUSE_OVER);
}

void Q3VX_GenericButton::onMouseOut() {
    showLook(FRAME_MOUSE_NORMAL);
}

void Q3VX_GenericButton::onMouseDown() {
    showLook(FRAME_MOUSE_DOWN);
}

void Q3VX_GenericButton::onMouseUp() {
    // The pointer is still over the clip when the release arrives, so the look goes back to over
    // rather than normal.
    showLook(FRAME_MOUSE_OVER);
}
