/*
 * Stores the callbacks of one key and delivers a payload to them in turn. Each subscription gets
 * its own serial number in add, and sendMessage uses it to tell whether an entry of its snapshot
 * is still subscribed, since callbacks may change the list while it runs.
 */
#include "framework/system/messenger/Q3VX_KeyRegister.h"

#include <algorithm>

#include "framework/system/debug/console/Q3VX_Console.h"

namespace {
void logError(const std::string& origin, const std::string& message) {
    Q3VX_Console::getInstance().addLog(origin, message, Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

void Q3VX_KeyRegister::add(const Q3VX_MessageCallback& callback) {
    _callbacks.push_back({_nextSerial++, callback});
}

bool Q3VX_KeyRegister::remove(const Q3VX_MessageCallback& callback) {
    // Callbacks match by owner and name, so a newly built one with the same pair finds the stored
    // one.
    auto found = std::find_if(_callbacks.begin(), _callbacks.end(),
                              [&](const Entry& entry) { return entry.callback == callback; });
    if (found == _callbacks.end()) {
        logError("Q3VX_KeyRegister::remove",
                 "Function " + callback.toString() + " is not registered in the key");
        return false;
    }
    _callbacks.erase(found);
    return true;
}

void Q3VX_KeyRegister::sendMessage(const std::any& payload) {
    if (_callbacks.empty()) {
        logError("Q3VX_KeyRegister::sendMessage",
                 "Can't send message to function " + Q3VX_MessageCallback().toString());
        return;
    }
    std::vector<Entry> snapshot = _callbacks;
    for (const Entry& entry : snapshot) {
        // Serials are compared because equal callbacks may be subscribed twice: if entries 1 and 2
        // are equal and 1 is removed, 1 is skipped and 2 still runs.
        bool stillThere = std::any_of(_callbacks.begin(), _callbacks.end(),
                                      [&](const Entry& e) { return e.serial == entry.serial; });
        if (!stillThere || entry.callback.empty())
            continue;
        try {
            entry.callback(payload);
        } catch (...) {
            // A failing subscriber never stops the others nor reaches the sender.
            logError("Q3VX_KeyRegister::sendMessage",
                     "Can't send message to function " + entry.callback.toString());
        }
    }
}
