#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "framework/system/messenger/Q3VX_MessageCallback.h"
#include "platform/util/ListenerList.h"

// The subscribers of one messenger key, in subscription order; the same callback may be there
// more than once.
//
// A delivery walks the subscribers by ListenerList's rule: it calls the callbacks subscribed when it
// starts; one unsubscribed during the delivery is not called after its removal, one subscribed
// during it is first called by the next message.
class Q3VX_KeyRegister {
public:
    explicit Q3VX_KeyRegister(bool useInConsole) : _console(useInConsole) {}

    // Whether the key is a console command (listed by "help").
    bool useInConsole() const { return _console; }

    void add(const Q3VX_MessageCallback& callback);
    // Removes the first occurrence; false, with a log, when the callback is not there.
    bool remove(const Q3VX_MessageCallback& callback);
    // Calls every callback with the payload; a callback that fails is logged and skipped.
    void sendMessage(const std::any& payload);
    std::size_t size() const { return _callbacks.size(); }
    // Drops every subscriber, also those a running delivery has not reached yet.
    void clear() { _callbacks.clear(); }

private:
    bool _console;
    platform::ListenerList<Q3VX_MessageCallback> _callbacks;
};
