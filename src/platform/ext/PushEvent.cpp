/*
 * Maps each push event type to a fixed text that is a string literal, so callers never free it.
 */
#include "platform/ext/PushEvent.h"

namespace platform {

const char* PushEvent::name(Type type) {
    switch (type) {
        case Type::ALERT_DISMISSED:
            return "ALERT_DISMISSED";
        case Type::FOREGROUND_NOTIFICATION:
            return "FOREGROUND_NOTIFICATION";
        case Type::NOTIFICATION_OPENED:
            return "NOTIFICATION_OPENED";
        case Type::TOKEN_REGISTERED:
            return "TOKEN_REGISTERED";
        case Type::TOKEN_REGISTRATION_FAILED:
            return "TOKEN_REGISTRATION_FAILED";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UNKNOWN";
}

}  // namespace platform
