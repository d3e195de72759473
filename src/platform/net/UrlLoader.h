#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpResult.h"

namespace platform {

// Fetches one file by address, the way a program fetches its resources: "http://" and "https://"
// addresses through the process's HttpClient, anything else as a path on disk ("file://" prefix
// optional). A relative address is taken relative to the base address (setBaseAddress: a folder or
// an http(s) address; "" means the working folder), so the same relative paths serve a program run
// from disk and one whose resources sit on a web server.
//
// Results always arrive through the Scheduler on the main thread, after the call that started the
// load has returned, also for files read from disk: callers see one asynchronous behaviour. A file
// that cannot be read is an I/O error; a local path (absolute, or "file://") while the base is
// remote is a security error, since remote content may not reach into the device's files.
//
// One load at a time: load() while loading drops the earlier one, and close() or destruction
// guarantee that none of its callbacks runs afterwards. A callback may start a new load or destroy
// the loader: nothing of it is touched after a callback returns.
class UrlLoader {
public:
    using ProgressCallback = HttpClient::ProgressCallback;
    using CompleteCallback = HttpClient::CompleteCallback;
    struct Callbacks {
        CompleteCallback onComplete;  // also for failures: see HttpResult::ok()
        ProgressCallback onProgress;  // optional; total is 0 while the size is unknown
    };

    static void setBaseAddress(std::string base);
    static const std::string& baseAddress();
    // The address a path stands for: absolute addresses unchanged, relative ones joined to the base.
    static std::string resolve(const std::string& path);
    static bool isRemote(const std::string& address);

    UrlLoader();
    ~UrlLoader();
    UrlLoader(const UrlLoader&) = delete;
    UrlLoader& operator=(const UrlLoader&) = delete;

    void load(const std::string& path, Callbacks callbacks);
    void close();
    bool isLoading() const { return _loading; }

    // The bytes of the last completed load (empty before, and after a failure).
    const std::vector<std::uint8_t>& data() const { return _data; }
    std::string text() const { return std::string(_data.begin(), _data.end()); }

private:
    void readLocal(const std::string& address, std::uint64_t generation);
    void deliver(const HttpResult& result, std::uint64_t generation);
    void progress(std::int64_t loaded, std::int64_t total, std::uint64_t generation);

    // Deliveries hold a weak handle on this token and the generation of their load: a closed or
    // dead loader, or a later load, makes them do nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::uint64_t _generation = 0;
    HttpClient::Id _request = 0;
    bool _loading = false;
    Callbacks _callbacks;
    std::vector<std::uint8_t> _data;
};

}  // namespace platform
