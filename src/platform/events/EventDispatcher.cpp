/*
 * Keeps listeners in one list sorted by priority and calls the matching ones when an event is
 * dispatched. Removal takes two steps: marking the slot stops a dispatch already under way, and
 * erasing the entry stops later ones. dispatchEvent() resets the event, notifies in the target
 * phase, then clears the phase and current object.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {

// One counter serves all dispatchers, so ids do not repeat between objects. It starts at 1 because
// 0 reports a refused registration.
EventDispatcher::ListenerId EventDispatcher::_nextId = 1;

EventDispatcher::~EventDispatcher() {
    for (Entry& entry : _listeners)
        entry.slot->removed = true;
}

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                                              bool useCapture, int priority) {
    if (type.empty() || !listener)
        return 0;
    auto slot = std::make_shared<Slot>();
    slot->listener = std::move(listener);
    ListenerId id = _nextId++;
    // Keep the list ordered by priority (higher first), then by registration.
    auto at = std::find_if(_listeners.begin(), _listeners.end(),
                           [priority](const Entry& e) { return e.priority < priority; });
    // The strict comparison above puts equals last: with priorities 5, 0, 0, a new 3 lands after
    // the 5 and a new 0 at the end.
    _listeners.insert(at, Entry{id, type, std::move(slot), useCapture, priority});
    return id;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const Entry& e) { return e.id == id; });
    if (it == _listeners.end())
        return false;
    it->slot->removed = true;
    _listeners.erase(it);
    return true;
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
    // Marks each matching slot just before its entry goes; capture listeners of the type are
    // removed as well.
    std::erase_if(_listeners, [&type](const Entry& e) {
        if (e.type != type)
            return false;
        e.slot->removed = true;
        return true;
    });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&type](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
    prepare(event, this);
    notifyListeners(event, EventPhase::AT_TARGET);
    // The target stays set, so the caller can still read it afterwards.
    event._phase = EventPhase::NONE;
    event._currentTarget = nullptr;
    return !event._defaultPrevented;
}

// Clears the stop and cancel flags, so an event object can be dispatched again without carrying
// over an earlier outcome.
void EventDispatcher::prepare(Event& event, EventDispatcher* target) {
    event._target = target;
    event._currentTarget = nullptr;
    event._phase = EventPhase::NONE;
    event._stopped = false;
    event._stoppedImmediately = false;
    event._defaultPrevented = false;
}

void EventDispatcher::notifyListeners(Event& event, EventPhase phase) {
    if (_listeners.empty())
        return;
    // Target and bubbling phases both select the non-capture listeners, so dispatchEvent() above
    // does not call one added with `useCapture`.
    bool wantCapture = phase == EventPhase::CAPTURING;
    // The snapshot holds the slots, so a listener may add, remove or destroy freely; a slot
    // removed meanwhile is skipped.
    std::vector<std::shared_ptr<Slot>> snapshot;
    for (const Entry& entry : _listeners) {
        if (entry.useCapture == wantCapture && entry.type == event.type())
            snapshot.push_back(entry.slot);
    }
    if (snapshot.empty())
        return;
    event._phase = phase;
    event._currentTarget = this;
    for (const auto& slot : snapshot) {
        if (slot->removed)
            continue;
        // The snapshot keeps the slot alive, so a listener that removes itself still runs to its end.
        slot->listener(event);
        // The listener may have destroyed this dispatcher, so after the call the loop uses just
        // the event and the local snapshot, no members. Plain stopPropagation() does not end the
        // loop.
        if (event._stoppedImmediately)
            break;
    }
}

}  // namespace platform
