#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// A result reported by the social-network extension. `type` is one of the constants below; the
// app forwards each result on the message key equal to its type, so the texts are the key names.
//
// `data` for REQUEST_RESPONSE is the answer to the own-profile request:
//   {"friends": [{"name": "<display name>", "id": "<user id>"}, ...]}
// whose first profile is the signed-in user. LOGGED_IN carries {"userId": ..., "accessToken": ...}
// when known. The failure types carry a readable `error` text.
struct SocialEvent {
    static constexpr const char* LOGGED_IN = "FB_LOGGED_IN";
    static constexpr const char* LOGIN_CANCELED = "FB_LOGIN_CANCELED";
    static constexpr const char* LOGIN_FAILED = "FB_LOGIN_FAILED";
    static constexpr const char* REQUEST_RESPONSE = "FB_REQUEST_RESPONSE";
    static constexpr const char* REQUEST_FAILED = "FB_REQUEST_FAILED";
    static constexpr const char* LOGGED_OUT = "FB_LOGGED_OUT";
    static constexpr const char* DIALOG_FINISHED = "FB_DIALOG_FINISHED";
    static constexpr const char* DIALOG_CANCELED = "FB_DIALOG_CANCELED";
    static constexpr const char* DIALOG_FAILED = "FB_DIALOG_FAILED";

    std::string type;
    nlohmann::json data = nlohmann::json::object();
    std::string error;
};

}  // namespace platform
