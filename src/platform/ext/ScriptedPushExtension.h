#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ext/PushExtension.h"

namespace platform {

// A push extension that plays a script, for tests and demos. init() registers the device: after
// `delay` ms TOKEN_REGISTERED arrives with the scripted token (or TOKEN_REGISTRATION_FAILED), then
// every scripted notification, one `delay` apart. Tests may also deliver() any event.
//
// Script file, one directive per line (`#` starts a comment line):
//   supported yes|no       the extension exists (default yes)
//   available yes|no       notifications are allowed on this device (default yes)
//   delay <ms>             delay between events (default 0)
//   token <text>|fail      the registration's outcome (default token DEFAULT_TOKEN)
//   notify foreground|opened|dismissed <json>
//                          a notification after registration; the JSON object is its data
class ScriptedPushExtension : public PushExtension {
public:
    static constexpr const char* DEFAULT_TOKEN = "scripted-push-token";

    struct InitCall {
        std::string appId;
        std::string senderNumber;
        bool autoRegister = false;
    };

    bool parseScript(const std::string& text);
    bool loadScript(const std::string& path);
    const std::string& error() const { return _error; }

    void setSupported(bool supported) { _supported = supported; }
    void setAvailable(bool available) { _available = available; }
    void setDelay(std::int64_t delayMs) { _delayMs = delayMs < 0 ? 0 : delayMs; }
    void scriptToken(std::string token) {
        _token = std::move(token);
        _registrationFails = false;
    }
    void scriptRegistrationFailure() { _registrationFails = true; }
    void scriptNotification(PushEvent event) { _notifications.push_back(std::move(event)); }

    bool isSupported() const override { return _supported; }
    bool isAvailable() const override { return _supported && _available; }
    bool init(const std::string& appId, const std::string& senderNumber, bool autoRegister) override;
    bool isInitialized() const override { return _initialized; }

    // Delivers an event after the scripted delay, as if the service had sent it.
    void deliver(PushEvent event);

    const std::vector<InitCall>& initCalls() const { return _initCalls; }

private:
    bool _supported = true;
    bool _available = true;
    bool _initialized = false;
    std::int64_t _delayMs = 0;
    std::string _token = DEFAULT_TOKEN;
    bool _registrationFails = false;
    std::deque<PushEvent> _notifications;
    std::vector<InitCall> _initCalls;
    std::string _error;
};

}  // namespace platform
