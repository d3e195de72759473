#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What went wrong with a transfer, grouped the way callers react to it: an I/O error (the peer
// could not be reached or did not answer properly) or a security error (the peer could not be
// trusted). NONE for a transfer that completed with a status below 400.
enum class HttpErrorKind { NONE, IO, SECURITY };

enum class HttpErrorCode {
    NONE,
    BAD_URL,             // the address could not be parsed, or its scheme is not http or https
    RESOLVE_FAILED,      // the host name is unknown
    CONNECTION_REFUSED,  // nothing listens at the host and port, or the connection failed
    TIMEOUT,             // connect timeout, low-speed timeout or overall timeout
    HTTP_STATUS,         // the server answered with a status of 400 or more
    TRUNCATED,           // the body ended before the length the server announced
    BAD_RESPONSE,        // the answer is not HTTP
    TOO_MANY_REDIRECTS,
    TLS,              // handshake or certificate failure
    REDIRECT_SCHEME,  // a redirect to another scheme (https to http, or http to https)
    OTHER,
};

// The outcome of one GET. `body` holds the bytes received, also for an HTTP status error (the
// server's error page), so that callers may log it.
struct HttpResult {
    HttpErrorKind kind = HttpErrorKind::NONE;
    HttpErrorCode code = HttpErrorCode::NONE;
    int status = 0;       // the last HTTP status received, 0 when none
    std::string message;  // a readable description of the error, empty on success
    std::string url;      // the address finally fetched (after redirects)
    std::vector<std::uint8_t> body;

    bool ok() const { return kind == HttpErrorKind::NONE; }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

const char* toString(HttpErrorCode code);

}  // namespace platform
