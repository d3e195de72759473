#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

namespace platform {

// HTTP GET on libcurl. Transfers run on one worker thread (a curl multi handle); their progress
// and results are posted to the Scheduler and so reach the callbacks on the main thread only,
// between other events. Text and binary data are fetched alike: the result holds the bytes and
// text() gives them as a string; images are decoded by the caller (BitmapData::decode).
//
// Only http and https are spoken; a redirect is followed only within the scheme of the request
// (anything else is a security error). Signals are never used (CURLOPT_NOSIGNAL), so the client
// is safe in a threaded process.
//
// Every request has an id. cancel(id) stops it and guarantees that none of its callbacks runs
// afterwards. A request made with an owner delivers nothing once the owner is gone, and is
// stopped on the worker as soon as the worker notices. inFlight() counts the requests whose
// completion has not been delivered yet (cancelled ones excluded); it reaches 0 only after the
// last completion callback has run.
//
// The worker starts with the first transfer, once libcurl (CurlLibrary) is loaded on the main
// thread; at the process's exit running workers are stopped before libcurl's TLS library cleans
// up. Once every request has been delivered or cancelled and none is asked for during IDLE_MS on
// the scheduler's clock, the worker stops and the client lets go of libcurl (closed when no other
// client holds it); the next request loads it again the same way. hold() keeps both from starting until
// release(): transfers asked for meanwhile wait, counted in flight, and begin in order at the release (a
// program holds the network back until its first frame is on screen). Without libcurl every transfer fails
// with an IO error that names the library.
//
// All operations except the destructor are for the main thread.
class HttpClient {
public:
    using Id = std::uint64_t;
    using ProgressCallback = std::function<void(std::int64_t loaded, std::int64_t total)>;
    using CompleteCallback = std::function<void(const HttpResult& result)>;

    struct Callbacks {
        CompleteCallback onComplete;
        ProgressCallback onProgress;  // optional; total is 0 while the size is unknown
    };

    // The client of the process (made on first use, lives until exit).
    static HttpClient& instance();

    // How long the client stays ready after its last request before it lets go of libcurl: longer
    // than the pause between two requests of a screen that polls or pages through pictures.
    static constexpr std::int64_t IDLE_MS = 2500;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; returns its id, or 0 after shutdown(). A bad address still returns an id: its
    // BAD_URL result is delivered through the scheduler like any other.
    Id get(const HttpRequest& request, Callbacks callbacks);
    Id get(const std::string& url, Callbacks callbacks) {
        return get(HttpRequest(url), std::move(callbacks));
    }
    // As get(), but nothing is delivered once `owner` has expired.
    Id getFor(std::weak_ptr<const void> owner, const HttpRequest& request, Callbacks callbacks);

    bool cancel(Id request);
    // Cancels every request (for a driver that resets the scheduler between runs: a result whose
    // posted task was dropped would otherwise stay in flight).
    void cancelAll();
    bool isActive(Id request) const;
    std::size_t inFlight() const;

    // Stops every transfer and the worker; later get() calls return 0. Called by the destructor.
    void shutdown();

    void hold();
    void release();
    bool held() const;

    // Percent-encodes every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~). Also the way to
    // put outside input into a path segment ("/" + encode(userId) + "/picture"): "/", "?", "#",
    // "@" and ".." cannot survive it as such.
    static std::string encode(const std::string& text);
    // `base` followed by "?" (or "&" when it already has a query) and name=value pairs, both
    // encoded. A fragment in `base` is kept after the query.
    static std::string buildUrl(const std::string& base, const HttpRequest::Variables& variables);

private:
    Id start(std::weak_ptr<const void> owner, bool hasOwner, const HttpRequest& request, Callbacks callbacks);

    // Everything the posted tasks and the worker share lives in Impl, held by shared_ptr: a task
    // posted by the worker after the client is gone finds its weak handle expired and does nothing.
    struct Impl;
    std::shared_ptr<Impl> _impl;
    bool _held = false;
};

}  // namespace platform
