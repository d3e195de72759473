/*
 * Holds the callbacks of one key and calls them with a payload, turning a callback's failure into
 * a console error so that the sender's call carries on.
 */
#include "framework/system/messenger/Q3VX_KeyRegister.h"

#include "framework/system/debug/console/Q3VX_Console.h"

namespace {
void logError(const std::string& origin, const std::string& message) {
    Q3VX_Console::getInstance().addLog(origin, message, Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

void Q3VX_KeyRegister::add(const Q3VX_MessageCallback& callback) {
    _callbacks.add(callback);
}

bool Q3VX_KeyRegister::remove(const Q3VX_MessageCallback& callback) {
    // Equality looks at owner and name only, so a callback rebuilt with another function object
    // still matches the subscribed one.
    if (!_callbacks.removeFirst([&](const Q3VX_MessageCallback& each, auto) { return each == callback; })) {
        logError("Q3VX_KeyRegister::remove",
                 "Function " + callback.toString() + " is not registered in the key");
        return false;
    }
    return true;
}

void Q3VX_KeyRegister::sendMessage(const std::any& payload) {
    if (_callbacks.empty()) {
        logError("Q3VX_KeyRegister::sendMessage",
                 "Can't send message to function " + Q3VX_MessageCallback().toString());
        return;
    }
    _callbacks.forEach([&payload](const Q3VX_MessageCallback& callback) {
        // Calling an empty std::function throws std::bad_function_call, so without this test an
        // empty subscriber would be logged as a failure.
        if (callback.empty())
            return;
        try {
            callback(payload);
        } catch (...) {
            // A failing subscriber never stops the others nor reaches the sender.
            logError("Q3VX_KeyRegister::sendMessage",
                     "Can't send message to function " + callback.toString());
        }
    });
}
