#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One GET request. The query variables are URL-encoded byte by byte and appended to the query of
// `url`, so no value can change the scheme, host or path of the address.
struct HttpRequest {
    using Variables = std::vector<std::pair<std::string, std::string>>;

    // Defaults: a connection must be made within 10 s, a transfer that moves fewer than 16 bytes
    // a second for 20 s is given up, and every transfer ends within 120 s in all, so that a server
    // trickling just above the low-speed limit cannot hold it for ever (a large download on a slow
    // line sets a longer limit). At most 5 redirects are followed, each within the original scheme.
    static constexpr std::int64_t DEFAULT_CONNECT_TIMEOUT_MS = 10000;
    static constexpr std::int64_t DEFAULT_TIMEOUT_MS = 120000;
    static constexpr long DEFAULT_LOW_SPEED_LIMIT = 16;  // bytes per second
    static constexpr long DEFAULT_LOW_SPEED_TIME_S = 20;
    static constexpr int MAX_REDIRECTS = 5;
    // An answer larger than this is not buffered: the transfer ends in an IO error.
    static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = std::size_t(64) << 20;

    std::string url;
    Variables variables;
    std::int64_t connectTimeoutMs = DEFAULT_CONNECT_TIMEOUT_MS;
    long lowSpeedLimit = DEFAULT_LOW_SPEED_LIMIT;
    long lowSpeedTimeS = DEFAULT_LOW_SPEED_TIME_S;
    std::int64_t timeoutMs = DEFAULT_TIMEOUT_MS;  // 0: no overall limit
    std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES;

    HttpRequest() = default;
    explicit HttpRequest(std::string address, Variables vars = {})
        : url(std::move(address)), variables(std::move(vars)) {}
};

}  // namespace platform
