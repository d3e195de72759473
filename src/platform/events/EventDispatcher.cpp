/*
 * Keeps listeners with their type and capture flag in one list and runs those that match an event.
 * dispatchEvent() resets the event, notifies this object alone, then clears the phase and current
 * target. The display tree can call prepare() and notifyListeners() itself, once per visited
 * object.
 */
#include "platform/events/EventDispatcher.h"

namespace platform {

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                                              bool useCapture, int priority) {
    if (type.empty() || !listener)
        return 0;
    return _listeners.add(Entry{type, std::move(listener), useCapture}, priority);
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    return _listeners.remove(id);
}

Subscription EventDispatcher::listen(const std::string& type, Listener listener, bool useCapture,
                                     int priority) {
    const ListenerId id = addEventListener(type, std::move(listener), useCapture, priority);
    if (id == 0)
        return {};
    // Handles hold only a weak reference to this shared pointer, so it expires with the dispatcher
    // and a late handle does nothing.
    if (!_self)
        _self = std::make_shared<EventDispatcher*>(this);
    std::weak_ptr<EventDispatcher*> self = _self;
    return Subscription([self, id] {
        if (auto dispatcher = self.lock())
            (*dispatcher)->removeEventListener(id);
    });
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
    _listeners.removeIf([&type](const Entry& e, ListenerId) { return e.type == type; });
}

// Capture listeners count too, though dispatchEvent() here does not run them.
bool EventDispatcher::hasEventListener(const std::string& type) const {
    return _listeners.any([&type](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
    prepare(event, this);
    notifyListeners(event, EventPhase::AT_TARGET);
    // The target stays set, so the caller can still read it after the dispatch.
    event._phase = EventPhase::NONE;
    event._currentTarget = nullptr;
    return !event._defaultPrevented;
}

// Clears what an earlier dispatch left, so one event object can be sent again.
void EventDispatcher::prepare(Event& event, EventDispatcher* target) {
    event._target = target;
    event._currentTarget = nullptr;
    event._phase = EventPhase::NONE;
    event._stopped = false;
    event._stoppedImmediately = false;
    event._defaultPrevented = false;
}

void EventDispatcher::notifyListeners(Event& event, EventPhase phase) {
    // AT_TARGET and BUBBLING both select the listeners added without useCapture.
    const bool wantCapture = phase == EventPhase::CAPTURING;
    auto listens = [&event, wantCapture](const Entry& e) {
        return e.useCapture == wantCapture && e.type == event.type();
    };
    if (!_listeners.any(listens))
        return;
    event._phase = phase;
    event._currentTarget = this;
    _listeners.forEach([&](Entry& entry) {
        if (!listens(entry))
            return true;
        entry.listener(event);
        // Returning false ends the walk; stopPropagation() alone does not.
        return !event._stoppedImmediately;
    });
}

}  // namespace platform
