/*
 * Turns each HttpErrorCode into a short fixed English phrase; the pointers refer to string
 * literals, so they stay valid for the whole run and must not be freed.
 */
#include "platform/net/HttpResult.h"

namespace platform {

const char* toString(HttpErrorCode code) {
    switch (code) {
        case HttpErrorCode::NONE:
            return "none";
        case HttpErrorCode::BAD_URL:
            return "bad address";
        case HttpErrorCode::RESOLVE_FAILED:
            return "unknown host";
        case HttpErrorCode::CONNECTION_REFUSED:
            return "connection failed";
        case HttpErrorCode::TIMEOUT:
            return "timed out";
        case HttpErrorCode::HTTP_STATUS:
            return "HTTP error status";
        case HttpErrorCode::TRUNCATED:
            return "truncated body";
        case HttpErrorCode::BAD_RESPONSE:
            return "not an HTTP answer";
        case HttpErrorCode::TOO_MANY_REDIRECTS:
            return "too many redirects";
        case HttpErrorCode::TLS:
            return "TLS failure";
        case HttpErrorCode::REDIRECT_SCHEME:
            return "redirect to another scheme";
        case HttpErrorCode::OTHER:
            return "transfer failed";
    }
    // Reached only for a value that matches no enumerator, such as a cast integer. With no default
    // label in the switch, compilers can warn when a new enumerator lacks a case.
    return "transfer failed";
}

}  // namespace platform
