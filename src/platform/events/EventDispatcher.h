#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/util/ListenerList.h"
#include "platform/util/Subscription.h"

namespace platform {

// Listeners by event type. A listener is removed by the id addEventListener returned.
//
// Changing the list while it is walked follows ListenerList's rule: a dispatch walks a snapshot of
// the listeners of the current object. A listener added during the dispatch is not called in it; a
// listener removed during the dispatch (or with its dispatcher destroyed) is not called after.
//
// Listeners run in order of priority (higher first), then of registration.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // Returns 0 for an empty listener or type. `useCapture` listens in the capture phase only.
    ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                                int priority = 0);
    bool removeEventListener(ListenerId id);
    // The same listener held by a handle: dropping the handle removes the listener, and does
    // nothing when this dispatcher is gone by then. An empty listener or type gives an empty handle.
    Subscription listen(const std::string& type, Listener listener, bool useCapture = false,
                        int priority = 0);
    void removeAllEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;

    // Dispatches to this object alone, in the target phase (display objects override it to run
    // the three phases). Returns false when a listener called preventDefault().
    virtual bool dispatchEvent(Event& event);

protected:
    // Runs this object's listeners for the event's phase; used by the display tree's dispatch.
    void notifyListeners(Event& event, EventPhase phase);
    static void prepare(Event& event, EventDispatcher* target);

private:
    struct Entry {
        std::string type;
        Listener listener;
        bool useCapture;
    };
    ListenerList<Entry> _listeners;
    // Made by the first listen(), so that its handles can tell whether this dispatcher still exists.
    std::shared_ptr<EventDispatcher*> _self;
};

}  // namespace platform
