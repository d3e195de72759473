#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tornevik::test {

// A real HTTP server on 127.0.0.1 at a free port, for tests of anything that downloads. It starts
// in the constructor and stops in the destructor (or stop()). Routes are set before or while it
// runs; every request it receives is recorded, query variables decoded.
//
// Delays and stalls wait on a condition that stop() signals, so a test never waits for a slow
// answer when it ends.
class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> query;  // decoded names and values
        std::map<std::string, std::string> headers;
        // The value of the first query variable `name`, or "" when absent.
        std::string variable(const std::string& name) const;
        bool has(const std::string& name) const { return query.count(name) > 0; }
    };

    // Answers of serveHandler(): made for each request on the server's thread.
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    using Handler = std::function<Answer(const Request&)>;

    LoopbackServer();
    // On `port` (0: a free one), so that a server that went away can come back at the same address.
    explicit LoopbackServer(int port);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const { return _port > 0; }
    int port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path = "") const;
    void stop();

    // A fixed answer for GET `path`.
    void serveBody(const std::string& path, std::string body, std::string contentType = "text/plain",
                   int status = 200);
    // The file's bytes for GET `path`; 404 while the file cannot be read.
    void serveFile(const std::string& path, const std::string& filePath, std::string contentType);
    // Every file under `directory` at `prefix` + its relative path.
    bool serveDirectory(const std::string& prefix, const std::string& directory);
    // A redirect (status 302 by default) to `location`.
    void redirect(const std::string& path, const std::string& location, int status = 302);
    // The headers announce `announced` bytes but only `body` is sent before the connection closes.
    void serveTruncated(const std::string& path, std::string body, std::size_t announced);
    // Sends `firstBytes` of a body that never ends, then waits until the server stops.
    void serveStalled(const std::string& path, std::string firstBytes);
    // Sends `body` one byte at a time, `bytesPerSecond` bytes a second, for as long as the
    // client reads (the body repeats); never ends by itself.
    void serveTrickling(const std::string& path, std::string body, int bytesPerSecond);
    // `handler`'s answer to each GET `path`.
    void serveHandler(const std::string& path, Handler handler);
    // A body of `size` bytes of `fill`, made while it is sent.
    void serveLarge(const std::string& path, std::size_t size, char fill = '[');
    // Waits `delay` before answering `path` (whatever its route).
    void setDelay(const std::string& path, std::chrono::milliseconds delay);

    std::vector<Request> requests() const;
    std::vector<Request> requestsFor(const std::string& path) const;
    // Waits (real time, at most `timeout`) until `count` requests have arrived.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout);

    // A port on 127.0.0.1 where nothing listens (bound, then closed).
    static int closedPort();
    // "http://127.0.0.1:<closedPort()>" followed by `path`: a request there is refused at once.
    static std::string closedUrl(const std::string& path = "");

private:
    struct Impl;
    bool waitOrStop(std::chrono::milliseconds delay);

    std::unique_ptr<Impl> _impl;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopping = false;
    std::vector<Request> _requests;
    std::map<std::string, std::chrono::milliseconds> _delays;
};

// A TCP server on 127.0.0.1 that answers every connection with fixed bytes and closes it, for
// answers that are not HTTP at all.
class RawTcpServer {
public:
    explicit RawTcpServer(std::string reply);
    ~RawTcpServer();
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path = "") const;

private:
    void serve();

    std::string _reply;
    int _listener = -1;
    int _port = 0;
    int _wakePipe[2] = {-1, -1};
    std::thread _thread;
};

}  // namespace tornevik::test
