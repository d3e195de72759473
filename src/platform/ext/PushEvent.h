#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// An event of the push-notification extension. `data` holds the notification's fields for the
// three notification events ({"title", "message", "additionalData"}), {"token": ...} for
// TOKEN_REGISTERED, and `error` explains TOKEN_REGISTRATION_FAILED.
struct PushEvent {
    enum class Type {
        ALERT_DISMISSED,          // the user dismissed a notification's alert
        FOREGROUND_NOTIFICATION,  // a notification arrived while the app was in front
        NOTIFICATION_OPENED,      // the app was resumed by tapping a notification
        TOKEN_REGISTERED,
        TOKEN_REGISTRATION_FAILED,
    };

    Type type = Type::ALERT_DISMISSED;
    nlohmann::json data = nlohmann::json::object();
    std::string error;

    static const char* name(Type type);
};

}  // namespace platform
