/*
 * Resolves an address against a process-wide base, then either hands it to HttpClient or posts a
 * task that reads the disk. Both routes end in deliver(), which stores the bytes and runs the
 * completion callback. Each load captures the current generation and a weak handle on the loader;
 * close() raises the generation, so work queued earlier finds a mismatch and does nothing.
 */
#include "platform/net/UrlLoader.h"

#include <fstream>
#include <iterator>

#include "platform/time/Scheduler.h"

namespace platform {

namespace {

std::string& base() {
    static std::string value;
    return value;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

constexpr const char* FILE_SCHEME = "file://";

bool hasScheme(const std::string& address) {
    auto colon = address.find("://");
    return colon != std::string::npos && colon > 0 &&
           address.find_first_of("/?#") > colon;  // the scheme comes before any path
}

// The code starts as OTHER; a caller that knows better overwrites it before delivering.
HttpResult failure(HttpErrorKind kind, const std::string& address, std::string message) {
    HttpResult result;
    result.kind = kind;
    result.code = HttpErrorCode::OTHER;
    result.url = address;
    result.message = std::move(message);
    return result;
}

}  // namespace

void UrlLoader::setBaseAddress(std::string value) {
    base() = std::move(value);
}

const std::string& UrlLoader::baseAddress() {
    return base();
}

bool UrlLoader::isRemote(const std::string& address) {
    return startsWith(address, "http://") || startsWith(address, "https://");
}

std::string UrlLoader::resolve(const std::string& path) {
    if (hasScheme(path) || startsWith(path, "/") || base().empty())
        return path;
    std::string joined = base();
    if (joined.back() != '/')
        joined += '/';
    return joined + path;
}

UrlLoader::UrlLoader() = default;

UrlLoader::~UrlLoader() {
    close();
}

void UrlLoader::close() {
    if (_request)
        HttpClient::instance().cancel(_request);
    _request = 0;
    _loading = false;
    // Cancelling covers only HTTP requests; a posted disk read is stopped by this new generation.
    ++_generation;
    _callbacks = {};
}

void UrlLoader::load(const std::string& path, Callbacks callbacks) {
    close();
    _data.clear();
    _callbacks = std::move(callbacks);
    _loading = true;
    // Must be read after close(), which has just raised it; an earlier value would make this load
    // discard its own result.
    const std::uint64_t generation = _generation;
    const std::string address = resolve(path);
    std::weak_ptr<int> alive = _alive;
    if (isRemote(address)) {
        HttpClient::Callbacks http;
        http.onComplete = [this, alive, generation](const HttpResult& result) {
            // The handle is tested before any member is used, because `this` dangles once the
            // loader is destroyed.
            if (!alive.expired())
                deliver(result, generation);
        };
        http.onProgress = [this, alive, generation](std::int64_t loaded, std::int64_t total) {
            if (!alive.expired())
                progress(loaded, total, generation);
        };
        _request = HttpClient::instance().getFor(alive, HttpRequest(address), std::move(http));
        return;
    }
    Scheduler::instance().post([this, alive, address, generation] {
        if (!alive.expired())
            readLocal(address, generation);
    });
}

void UrlLoader::readLocal(const std::string& address, std::uint64_t generation) {
    if (generation != _generation)
        return;
    const bool fileScheme = startsWith(address, FILE_SCHEME);
    if (isRemote(base()) && (fileScheme || startsWith(address, "/"))) {
        deliver(failure(HttpErrorKind::SECURITY, address, "a remote program may not read local files"),
                generation);
        return;
    }
    if (hasScheme(address) && !fileScheme) {
        auto result = failure(HttpErrorKind::IO, address, "unsupported address scheme");
        result.code = HttpErrorCode::BAD_URL;
        deliver(result, generation);
        return;
    }
    const std::string path =
        fileScheme ? address.substr(std::char_traits<char>::length(FILE_SCHEME)) : address;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        deliver(failure(HttpErrorKind::IO, address, "cannot open the file"), generation);
        return;
    }
    HttpResult result;
    result.url = address;
    result.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        deliver(failure(HttpErrorKind::IO, address, "cannot read the file"), generation);
        return;
    }
    const auto size = static_cast<std::int64_t>(result.body.size());
    // A local copy, since the member itself is gone if the progress callback destroys the loader.
    std::weak_ptr<int> alive = _alive;
    progress(size, size, generation);
    // The progress callback may have closed or destroyed this loader.
    if (alive.expired() || generation != _generation)
        return;
    deliver(result, generation);
}

void UrlLoader::progress(std::int64_t loaded, std::int64_t total, std::uint64_t generation) {
    if (generation != _generation || !_callbacks.onProgress)
        return;
    // Copied rather than moved, as progress can be reported again, and a callback that calls
    // close() would otherwise destroy the function while it runs.
    auto callback = _callbacks.onProgress;
    callback(loaded, total);
}

void UrlLoader::deliver(const HttpResult& result, std::uint64_t generation) {
    if (generation != _generation)
        return;
    // Cleared first, so a close() from within the callback does not cancel a finished request.
    _request = 0;
    _loading = false;
    if (result.ok())
        _data = result.body;
    // The callback may start another load or destroy this loader: it runs from a local copy and
    // nothing of the loader is touched after it.
    auto callback = std::move(_callbacks.onComplete);
    // Also releases whatever the progress callback captured, before the completion callback can
    // install new ones through load().
    _callbacks = {};
    if (callback)
        callback(result);
}

}  // namespace platform
