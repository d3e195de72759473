/*
 * Turns the display root's pointer events into calls on one hovered capture element and on two
 * lists of subscribers. After init has attached the listeners, presses, releases, double clicks
 * and wheel turns run straight through processEvent, while a move waits in _moveEvent until update
 * handles it. The two paths meet in _focusOver: update follows the pointer and sends mouseOut and
 * mouseOver as the focus changes, and processEvent sends its call to that focus, choosing one by
 * hit test when there is none.
 */
#include "framework/system/input/Q3VX_InputMouse.h"

#include <algorithm>

#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/IMouseCapture.h"
#include "platform/display/DisplayRoot.h"

namespace {
// Keeps a receiver at most once in a list, so one event calls it once and a single removeFirst is
// enough to unsubscribe it. Null and duplicates give false and leave the list as it was.
template <class T>
bool addUnique(std::vector<T*>& list, T* receiver) {
    if (!receiver || std::find(list.begin(), list.end(), receiver) != list.end())
        return false;
    list.push_back(receiver);
    return true;
}

template <class T>
bool removeFirst(std::vector<T*>& list, T* receiver) {
    auto found = std::find(list.begin(), list.end(), receiver);
    if (!receiver || found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Calls `deliver` on each receiver of a copy of the list that is still subscribed when its turn comes.
template <class T, class F>
void deliverAll(const std::vector<T*>& list, F deliver) {
    // A receiver may subscribe or unsubscribe from inside its own call, which would invalidate
    // iterators of the real list. `list` refers to that live list, so the find sees removals,
    // while a receiver added meanwhile is missing from the copy and waits for the next event.
    std::vector<T*> copy = list;
    for (T* receiver : copy)
        if (std::find(list.begin(), list.end(), receiver) != list.end())
            deliver(*receiver);
}

// The cast is unchecked, so use this only in listeners for events that arrive as a PointerEvent.
platform::Point stagePoint(const platform::Event& event) {
    const auto& pointer = static_cast<const platform::PointerEvent&>(event);
    return {pointer.stageX, pointer.stageY};
}
}  // namespace

Q3VX_InputMouse& Q3VX_InputMouse::getInstance() {
    static const Lock lock;
    static Q3VX_InputMouse instance(&lock);
    return instance;
}

Q3VX_InputMouse::Q3VX_InputMouse(const Lock*) {}

// The display root may be gone at process exit; its listeners die with it, so nothing is removed here.
Q3VX_InputMouse::~Q3VX_InputMouse() = default;

// Only the first non-null root is taken. A second call returns early, because adding the listeners
// twice would handle every press twice. The listeners capture this, so the object has to outlive
// their use.
void Q3VX_InputMouse::init(platform::DisplayRoot* stage) {
    if (!stage || _stage)
        return;
    _stage = stage;
    _stage->setDoubleClickEnabled(true);
    using platform::EventType;
    _stage->addEventListener(EventType::MOUSE_DOWN,
                             [this](platform::Event& e) { onMouseDown(stagePoint(e)); });
    _stage->addEventListener(EventType::MOUSE_UP, [this](platform::Event& e) { onMouseUp(stagePoint(e)); });
    _stage->addEventListener(EventType::DOUBLE_CLICK,
                             [this](platform::Event& e) { onDoubleClick(stagePoint(e)); });
    _stage->addEventListener(EventType::MOUSE_MOVE,
                             [this](platform::Event& e) { onMouseMove(stagePoint(e)); });
    _stage->addEventListener(EventType::MOUSE_WHEEL,
                             [this](platform::Event& e) { onMouseWheel(stagePoint(e)); });
}

void Q3VX_InputMouse::onMouseMove(const platform::Point& position) {
    // Only recorded: the tick processes the latest move.
    _moveEvent = position;
}

void Q3VX_InputMouse::onMouseDown(const platform::Point& position) {
    processEvent(Kind::DOWN, position);
}

void Q3VX_InputMouse::onMouseUp(const platform::Point& position) {
    processEvent(Kind::UP, position);
}

void Q3VX_InputMouse::onDoubleClick(const platform::Point& position) {
    processEvent(Kind::DOUBLE_CLICK, position);
}

void Q3VX_InputMouse::onMouseWheel(const platform::Point& position) {
    processEvent(Kind::WHEEL, position);
}

void Q3VX_InputMouse::processEvent(Kind kind, const platform::Point& position) {
    const auto& list = Q3VX_Stage::getInstance().getMouseObjects();
    // The locked pointer keeps the element alive through its own handler, even if that handler
    // takes it off the stage.
    auto target = _focusOver.lock();
    if (!target) {
        // With no live focus, for example on a press before the first tick, the element is looked
        // up here and gets mouseOver before the event itself.
        target = hitTest(list, position);
        if (target) {
            setFocus(target);
            target->mouseOver();
        }
    }
    if (target) {
        switch (kind) {
            case Kind::DOWN:
                target->mouseDown();
                break;
            case Kind::UP:
                target->mouseUp();
                break;
            case Kind::DOUBLE_CLICK:
                target->doubleClick();
                break;
            case Kind::WHEEL:
                target->mouseWheel();
                break;
        }
    }
    // Stage subscribers hear presses and releases after the element does, and also when no element
    // was hit. Double clicks and wheel turns go to the element alone.
    if (kind == Kind::DOWN)
        deliverAll(_stageSuscribers, [&](IMouseStage& r) { r.mouseDownStage(position); });
    else if (kind == Kind::UP)
        deliverAll(_stageSuscribers, [&](IMouseStage& r) { r.mouseUpStage(position); });
}

void Q3VX_InputMouse::update() {
    // Empty until the first move arrives. The value is not cleared after use, so a tick without a
    // new move finds the same position and takes the resting path below.
    if (!_moveEvent)
        return;
    const platform::Point position = *_moveEvent;
    if (!_lastMousePosition || _lastMousePosition->x != position.x || _lastMousePosition->y != position.y) {
        _lastMousePosition = position;
        processMove(position);
        return;
    }
    // The pointer rests: the focus may have moved, changed its look or its threshold under it.
    auto focus = _focusOver.lock();
    if (focus) {
        if (hits(*focus, position))
            return;
        // The old element is told first and the hit test follows, so the test sees whatever the
        // mouseOut handler changed.
        focus->mouseOut();
        auto hit = hitTest(Q3VX_Stage::getInstance().getMouseObjects(), position);
        setFocus(hit);
        if (hit)
            hit->mouseOver();
        return;
    }
    // Without a focus, an element that appeared or moved under the resting pointer can still gain
    // it.
    if (auto hit = hitTest(Q3VX_Stage::getInstance().getMouseObjects(), position)) {
        setFocus(hit);
        hit->mouseOver();
    }
}

void Q3VX_InputMouse::processMove(const platform::Point& position) {
    const auto& list = Q3VX_Stage::getInstance().getMouseObjects();
    // Move receivers may change the stage; keep the capture list of this move.
    std::vector<std::shared_ptr<IMouseCapture>> captured = list;
    deliverAll(_moveSuscribers, [&](IMouseMove& r) { r.mouseMove(position); });
    // The hit test uses the list as it was before the receivers ran, but the focus is read after
    // them, so a focus they changed or destroyed is seen as it now stands.
    auto hit = hitTest(captured, position);
    auto focus = _focusOver.lock();
    if (hit) {
        if (hit == focus)
            return;
        if (focus)
            focus->mouseOut();
        setFocus(hit);
        hit->mouseOver();
    } else if (focus) {
        focus->mouseOut();
        setFocus(nullptr);
    }
}

// The bounds check comes first, so a pixel is read only inside them. The top byte of the pixel is
// its alpha: 0x80FF0000 gives 128, which hits at a threshold of 128 and misses at 129. A threshold
// of 0 accepts fully transparent pixels too.
bool Q3VX_InputMouse::hits(IMouseCapture& element, const platform::Point& position) {
    if (!element.getObjectBounds().contains(position))
        return false;
    std::uint32_t alpha = element.getPixel32(position) >> 24;
    std::uint32_t threshold = element.getAlphaOpacity() & 0xFF;
    return alpha >= threshold;
}

// The first match in list order wins where elements overlap; null entries are passed over.
std::shared_ptr<IMouseCapture> Q3VX_InputMouse::hitTest(
    const std::vector<std::shared_ptr<IMouseCapture>>& list, const platform::Point& position) {
    for (const auto& element : list)
        if (element && hits(*element, position))
            return element;
    return nullptr;
}

// Held weakly, so the focus does not keep an element alive. One that is destroyed simply reads as
// no focus and gets no mouseOut.
void Q3VX_InputMouse::setFocus(const std::shared_ptr<IMouseCapture>& element) {
    _focusOver = element;
}

bool Q3VX_InputMouse::suscribeMove(IMouseMove* receiver) {
    return addUnique(_moveSuscribers, receiver);
}

bool Q3VX_InputMouse::unsuscribeMove(IMouseMove* receiver) {
    return removeFirst(_moveSuscribers, receiver);
}

bool Q3VX_InputMouse::suscribeStage(IMouseStage* receiver) {
    return addUnique(_stageSuscribers, receiver);
}

bool Q3VX_InputMouse::unsuscribeStage(IMouseStage* receiver) {
    return removeFirst(_stageSuscribers, receiver);
}
