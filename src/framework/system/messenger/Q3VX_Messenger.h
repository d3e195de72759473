#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "framework/system/messenger/Q3VX_KeyRegister.h"
#include "framework/system/messenger/Q3VX_MessageCallback.h"

// A keyed publish/subscribe hub. A key is registered before anyone subscribes to it or sends on it;
// a message is delivered at once, in subscription order, on the sender's call. A failing callback
// is logged and the delivery goes on. Keys registered as console commands are listed on the log by
// a message on the built-in key "help".
//
// A singleton: getInstance() builds it on first use and registers "help".
class Q3VX_Messenger {
    struct Lock {
        explicit Lock() = default;
    };

public:
    static constexpr const char* HELP_MESSAGE = "help";

    static Q3VX_Messenger& getInstance();

    explicit Q3VX_Messenger(const Lock* lock = nullptr);
    Q3VX_Messenger(const Q3VX_Messenger&) = delete;
    Q3VX_Messenger& operator=(const Q3VX_Messenger&) = delete;

    bool registerKey(const std::string& key, bool useInConsole);
    bool unRegisterKey(const std::string& key);
    bool isRegistered(const std::string& key) const { return _messages.count(key) != 0; }
    void suscribe(const std::string& key, const Q3VX_MessageCallback& callback);
    void unsuscribe(const std::string& key, const Q3VX_MessageCallback& callback);
    // An empty payload (the default) calls each callback without one.
    void sendMessage(const std::string& key, const std::any& payload = {});

private:
    void setUp();
    void listCommands();

    // Registers are shared so that a delivery keeps its register alive if a callback unregisters the key.
    std::map<std::string, std::shared_ptr<Q3VX_KeyRegister>> _messages;
};
