/*
 * Routes messages by key: a map leads from the key's text to its register, which holds the
 * subscribers and makes the calls. A key has to be registered before suscribe, unsuscribe or
 * sendMessage can use it; otherwise they log an error and return without throwing. The constructor
 * uses this same path to set up the "help" command, which lists the console keys on the log.
 */
#include "framework/system/messenger/Q3VX_Messenger.h"

#include "framework/system/debug/console/Q3VX_Console.h"

namespace {
void log(const std::string& origin, const std::string& message, const char* type) {
    Q3VX_Console::getInstance().addLog(origin, message, type);
}
}  // namespace

Q3VX_Messenger& Q3VX_Messenger::getInstance() {
    static const Lock lock;
    static Q3VX_Messenger instance(&lock);
    return instance;
}

// Building without a lock is reported but not prevented: the object still gets its own map and its
// own "help" key.
Q3VX_Messenger::Q3VX_Messenger(const Lock* lock) {
    if (!lock)
        log("Q3VX_Messenger::Q3VX_Messenger",
            "Q3VX_Messenger is a singleton class, use getInstance() instead",
            Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    setUp();
}

void Q3VX_Messenger::setUp() {
    // The key has to exist first, since suscribe on an unknown key only logs an error.
    registerKey(HELP_MESSAGE, true);
    suscribe(HELP_MESSAGE, Q3VX_MessageCallback(this, "Q3VX_Messenger::listCommands",
                                                [this](const std::any&) { listCommands(); }));
}

bool Q3VX_Messenger::registerKey(const std::string& key, bool useInConsole) {
    // A repeated registration keeps the existing register with its subscribers and its console
    // flag; the new flag is ignored.
    if (_messages.count(key)) {
        log("Q3VX_Messenger::registerKey", "Key " + key + " is already registered",
            Q3VX_ConsoleMessageTypes::WARNING);
        return false;
    }
    _messages.emplace(key, std::make_shared<Q3VX_KeyRegister>(useInConsole));
    return true;
}

bool Q3VX_Messenger::unRegisterKey(const std::string& key) {
    auto found = _messages.find(key);
    if (found == _messages.end()) {
        log("Q3VX_Messenger::unRegisterKey", "Key " + key + " is not registered",
            Q3VX_ConsoleMessageTypes::WARNING);
        return false;
    }
    // A delivery on this key may be running: its remaining subscribers are gone with the key.
    found->second->clear();
    _messages.erase(found);
    return true;
}

void Q3VX_Messenger::suscribe(const std::string& key, const Q3VX_MessageCallback& callback) {
    // Empty callbacks are refused here, because the register's add stores what it is given without
    // a check.
    if (callback.empty()) {
        log("Q3VX_Messenger::suscribe", "callback is null", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    auto found = _messages.find(key);
    if (found == _messages.end()) {
        log("Q3VX_Messenger::suscribe", "the key doesn't exists", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    found->second->add(callback);
}

void Q3VX_Messenger::unsuscribe(const std::string& key, const Q3VX_MessageCallback& callback) {
    auto found = _messages.find(key);
    if (found == _messages.end()) {
        log("Q3VX_Messenger::unsuscribe", "Key " + key + " is not registered",
            Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    // The result is dropped, as the register logs an unknown callback itself.
    found->second->remove(callback);
}

void Q3VX_Messenger::sendMessage(const std::string& key, const std::any& payload) {
    auto found = _messages.find(key);
    if (found == _messages.end()) {
        log("Q3VX_Messenger::sendMessage", "The key is not registered",
            Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    std::shared_ptr<Q3VX_KeyRegister> keyRegister = found->second;
    keyRegister->sendMessage(payload);
}

void Q3VX_Messenger::listCommands() {
    // The map is ordered, so keys come out sorted by text rather than by time of registration.
    // "help" lists itself too, being a console key.
    for (const auto& [key, keyRegister] : _messages)
        if (keyRegister->useInConsole())
            log("Q3VX_Messenger::Command", key, Q3VX_ConsoleMessageTypes::LOG);
}
