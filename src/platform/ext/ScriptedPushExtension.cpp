/*
 * Plays a push service from a script. A script or the setters fill the settings and the
 * notification queue, and a successful init() then schedules the registration outcome and empties
 * that queue into the scheduler. Later events go through deliver(). Scripts should therefore be
 * loaded before init(): a notification queued afterwards stays in the queue, because init()
 * succeeds only once.
 */
#include "platform/ext/ScriptedPushExtension.h"

#include <utility>

#include "platform/ext/ScriptLines.h"

namespace platform {

bool ScriptedPushExtension::parseScript(const std::string& text) {
    // Parsed into a copy first, so that a rejected script changes nothing.
    ScriptedPushExtension parsed;
    // The current settings are the starting values, so a directive the script leaves out keeps
    // what was set before. The notification queue is not copied, which lets the end of this method
    // append just the new ones.
    parsed._supported = _supported;
    parsed._available = _available;
    parsed._delayMs = _delayMs;
    parsed._token = _token;
    parsed._registrationFails = _registrationFails;
    auto reject = [this](const ScriptLine& line, const std::string& why) {
        _error = ScriptLines::lineError(line, why);
        return false;
    };
    for (const ScriptLine& line : ScriptLines::split(text)) {
        const std::string& a = line.argument;
        if (line.word == "supported" || line.word == "available") {
            bool value = false;
            if (!ScriptLines::parseSwitch(a, value)) {
                return reject(line, line.word + " takes yes or no");
            }
            (line.word == "supported" ? parsed._supported : parsed._available) = value;
        } else if (line.word == "delay") {
            if (!ScriptLines::parseDelay(a, parsed._delayMs)) {
                return reject(line, "delay takes a whole number of milliseconds");
            }
        } else if (line.word == "token") {
            if (a.empty()) {
                return reject(line, "token takes a token text or fail");
            }
            // The word "fail" is reserved and cannot be used as a token. When several token lines
            // appear, the last one decides, since scriptToken() also takes back an earlier
            // failure.
            if (a == "fail") {
                parsed.scriptRegistrationFailure();
            } else {
                parsed.scriptToken(a);
            }
        } else if (line.word == "notify") {
            const auto space = a.find(' ');
            // With no space the whole argument is the kind, and the event keeps its default empty
            // object as data.
            const std::string kind = a.substr(0, space);
            PushEvent event;
            if (kind == "foreground") {
                event.type = PushEvent::Type::FOREGROUND_NOTIFICATION;
            } else if (kind == "opened") {
                event.type = PushEvent::Type::NOTIFICATION_OPENED;
            } else if (kind == "dismissed") {
                event.type = PushEvent::Type::ALERT_DISMISSED;
            } else {
                return reject(line, "notify takes foreground, opened or dismissed, then a JSON object");
            }
            if (space != std::string::npos) {
                // The last argument turns exceptions off, so bad JSON comes back as a discarded
                // value and is rejected with its line number.
                event.data = nlohmann::json::parse(a.substr(space + 1), nullptr, false);
                if (event.data.is_discarded() || !event.data.is_object()) {
                    return reject(line, "the notification's data is not a JSON object");
                }
            }
            parsed._notifications.push_back(std::move(event));
        } else {
            return reject(line, "unknown directive \"" + line.word + "\"");
        }
    }
    _supported = parsed._supported;
    _available = parsed._available;
    _delayMs = parsed._delayMs;
    _token = parsed._token;
    _registrationFails = parsed._registrationFails;
    // Appended, so notifications from an earlier script or from scriptNotification() keep their
    // place in front.
    _notifications.insert(_notifications.end(), parsed._notifications.begin(), parsed._notifications.end());
    _error.clear();
    return true;
}

bool ScriptedPushExtension::loadScript(const std::string& path) {
    // `_error` serves as both the parser's output and the loader's, which is how the path gets in
    // front of the line message.
    return ScriptLines::loadFile(path, _error, [this](const std::string& text) { return parseScript(text); });
}

bool ScriptedPushExtension::init(const std::string& appId, const std::string& senderNumber,
                                 bool autoRegister) {
    // Recorded before the checks, so refused calls show up in initCalls() too. `autoRegister` is
    // only recorded and does not change the outcome.
    _initCalls.push_back({appId, senderNumber, autoRegister});
    if (!_supported || appId.empty() || senderNumber.empty() || _initialized) {
        return false;
    }
    // Set as soon as the call is accepted, even when the scripted registration fails, so a second
    // init() returns false.
    _initialized = true;
    PushEvent registration;
    if (_registrationFails) {
        registration.type = PushEvent::Type::TOKEN_REGISTRATION_FAILED;
        registration.error = "the push service refused the registration";
    } else {
        registration.type = PushEvent::Type::TOKEN_REGISTERED;
        registration.data = {{"token", _token}};
    }
    // Times add up from the moment of the call. With a delay of 100 and two notifications, the
    // registration is due at 100 ms and the notifications at 200 and 300 ms.
    std::int64_t at = _delayMs;
    report(std::move(registration), at);
    while (!_notifications.empty()) {
        at += _delayMs;
        report(std::move(_notifications.front()), at);
        _notifications.pop_front();
    }
    return true;
}

// Needs no init() first and checks no setting, so a test can send an event in any state.
void ScriptedPushExtension::deliver(PushEvent event) {
    report(std::move(event), _delayMs);
}

}  // namespace platform
