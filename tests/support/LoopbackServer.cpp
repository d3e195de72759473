/*
 * Provides HTTP servers on the loopback interface for tests, with answers that range from plain
 * bodies to cut, stalled, slow or huge ones. LoopbackServer looks up each GET in a table of routes
 * that tests may change while it runs. It logs a request before applying any delay and before
 * answering. Two locks split the state: routesMutex guards the routes, _mutex the request log, the
 * delays and the stop flag. RawTcpServer works on bare sockets and sends fixed bytes to whoever
 * connects. Both run on a thread of their own, joined at the end.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tornevik::test {

namespace {

// `ok` tells whether the file could be opened, so an empty file gives an empty string with `ok`
// true.
std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string loopbackUrl(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace

struct LoopbackServer::Impl {
    enum class Kind { BODY, FILE, REDIRECT, TRUNCATED, STALLED, TRICKLING, HANDLER, LARGE };
    struct Route {
        Kind kind = Kind::BODY;
        std::string body;  // the body, the file path, the location or the first bytes
        std::string contentType;
        int status = 200;
        std::size_t announced = 0;  // or, trickling, the bytes a second; or the large body's size
        Handler handler;
    };

    httplib::Server server;
    std::mutex routesMutex;
    std::map<std::string, Route> routes;

    // Copies the route out under the lock. The answer is then made without it, and a test may
    // replace the route meanwhile.
    bool findRoute(const std::string& path, Route& route) {
        std::lock_guard lock(routesMutex);
        auto found = routes.find(path);
        if (found == routes.end()) {
            return false;
        }
        route = found->second;
        return true;
    }
};

// A missing variable and an empty one both give an empty string.
std::string LoopbackServer::Request::variable(const std::string& name) const {
    auto found = query.find(name);
    return found == query.end() ? std::string() : found->second;
}

// Port 0 asks for any free port.
LoopbackServer::LoopbackServer() : LoopbackServer(0) {}

LoopbackServer::LoopbackServer(int port) : _impl(std::make_unique<Impl>()) {
    auto& server = _impl->server;
    // One request per connection, so that stop() never waits for an idle kept-alive connection.
    server.set_keep_alive_max_count(1);
    // Bounds how long a silent connection can occupy a server thread, and so how long stop() may
    // have to wait for it.
    server.set_read_timeout(2, 0);
    // Runs before any routing, so requests for mounted directories and unknown paths are logged
    // and delayed too.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        Request seen;
        seen.method = req.method;
        seen.path = req.path;
        seen.query.insert(req.params.begin(), req.params.end());
        for (const auto& [name, value] : req.headers) {
            seen.headers.emplace(name, value);
        }
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(std::move(seen));
            // The delay is looked up under the lock but waited for after it, because waitOrStop()
            // takes _mutex itself.
            auto found = _delays.find(req.path);
            if (found != _delays.end()) {
                delay = found->second;
            }
        }
        // Comes before the delay, so waitForRequests() can return while the answer is still held
        // back.
        _changed.notify_all();
        if (delay.count() > 0) {
            waitOrStop(delay);
        }
        // Lets httplib carry on with the mounted directories and the handler below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // One pattern catches every GET path and the table decides, so routes can be added after the
    // server has started. Paths must match exactly.
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Impl::Route route;
        if (!_impl->findRoute(req.path, route)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        switch (route.kind) {
            case Impl::Kind::BODY:
                res.status = route.status;
                res.set_content(route.body, route.contentType.c_str());
                break;
            case Impl::Kind::FILE: {
                bool ok = false;
                // Read anew for each request, so a changed file shows in the next answer.
                std::string bytes = readFile(route.body, ok);
                res.status = ok ? 200 : 404;
                res.set_content(ok ? bytes : std::string("missing file"), route.contentType.c_str());
                break;
            }
            case Impl::Kind::REDIRECT:
                res.status = route.status;
                res.set_header("Location", route.body);
                break;
            case Impl::Kind::TRUNCATED: {
                // Copied into the provider, which runs after this handler has returned and `route`
                // is gone.
                std::string body = route.body;
                res.set_content_provider(route.announced, route.contentType.c_str(),
                                         [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             // The first call sends the whole body, the second
                                             // gives up. With 10 bytes of 4000 announced, the
                                             // client receives 10 and then loses the connection.
                                             // The body needs at least one byte, since the offset
                                             // is what ends the answer.
                                             if (offset > 0) {
                                                 return false;  // closes the connection early
                                             }
                                             sink.write(body.data(), body.size());
                                             return true;
                                         });
                break;
            }
            case Impl::Kind::STALLED: {
                std::string first = route.body;
                res.set_chunked_content_provider(route.contentType.c_str(),
                                                 [this, first](std::size_t offset, httplib::DataSink& sink) {
                                                     if (offset == 0) {
                                                         sink.write(first.data(), first.size());
                                                         return true;
                                                     }
                                                     // The client has the headers and the first bytes and
                                                     // now hears nothing. stop() cuts the hour short.
                                                     waitOrStop(std::chrono::hours(1));
                                                     return false;
                                                 });
                break;
            }
            case Impl::Kind::HANDLER: {
                // Built without the headers: a handler sees the method, the path and the query.
                Request seen;
                seen.method = req.method;
                seen.path = req.path;
                seen.query.insert(req.params.begin(), req.params.end());
                // Runs on a server thread with neither lock held, so the handler must guard any
                // state it shares with the test.
                Answer answer = route.handler(seen);
                res.status = answer.status;
                res.set_content(answer.body, answer.contentType.c_str());
                break;
            }
            case Impl::Kind::LARGE: {
                const char fill = route.body.empty() ? '[' : route.body[0];
                res.set_content_provider(
                    route.announced, route.contentType.c_str(),
                    [fill](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                        // Made in blocks of at most 64 KiB, so a body of 100 MiB never stands in
                        // memory as a whole. `length` is what is still to be sent, which makes the
                        // last block end exactly at the announced size.
                        const std::string chunk(std::min<std::size_t>(length, 65536), fill);
                        (void)offset;
                        return sink.write(chunk.data(), chunk.size());
                    });
                break;
            }
            case Impl::Kind::TRICKLING: {
                std::string body = route.body.empty() ? std::string(" ") : route.body;
                // Whole milliseconds: 10 bytes a second pause 100 ms, 300 pause 3 ms, and above
                // 1000 there is no pause left. The lower bound of 1 avoids a division by zero.
                auto pause = std::chrono::milliseconds(1000 / std::max<std::size_t>(route.announced, 1));
                res.set_chunked_content_provider(
                    route.contentType.c_str(),
                    [this, body, pause](std::size_t offset, httplib::DataSink& sink) {
                        // The first byte goes out at once, each later one after a pause.
                        if (offset > 0 && !waitOrStop(pause)) {
                            return false;
                        }
                        // Repeats the body without end: with "abc", offset 4 sends "b". The answer
                        // ends when the server stops or the write fails.
                        return sink.write(&body[offset % body.size()], 1);
                    });
                break;
            }
        }
    });
    // A given port is taken or the attempt fails, with no fallback to another one.
    const int bound = port > 0 ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                               : server.bind_to_any_port("127.0.0.1");
    // Without a port no thread is started, and stop() then has nothing to join.
    if (bound <= 0) {
        return;
    }
    _port = bound;
    // The socket listens already, so connections made before the accept loop runs are queued.
    _thread = std::thread([this] { _impl->server.listen_after_bind(); });
    // A stop() that came before the accept loop started would not reach it, and the loop would then
    // run forever: wait (briefly) until it runs.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_impl->server.is_running() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    stop();
}

std::string LoopbackServer::url(const std::string& path) const {
    return loopbackUrl(_port, path);
}

// May be called more than once, as the destructor calls it again after an explicit stop: the
// thread is joined only while joinable.
void LoopbackServer::stop() {
    {
        std::lock_guard lock(_mutex);
        // Set and announced before the server is stopped and the thread joined. Otherwise a
        // stalled answer would hold up the join for as long as its wait lasts.
        _stopping = true;
    }
    _changed.notify_all();
    _impl->server.stop();
    if (_thread.joinable()) {
        _thread.join();
    }
}

// True when the whole delay has passed, false when the server is stopping. wait_for returns the
// value of its condition, hence the negation. Other notifications, such as a logged request, do
// not end the wait.
bool LoopbackServer::waitOrStop(std::chrono::milliseconds delay) {
    std::unique_lock lock(_mutex);
    return !_changed.wait_for(lock, delay, [this] { return _stopping; });
}

void LoopbackServer::serveBody(const std::string& path, std::string body, std::string contentType,
                               int status) {
    std::lock_guard lock(_impl->routesMutex);
    // Replaces any earlier route of this path. An answer already under way keeps its own copy.
    _impl->routes[path] = {Impl::Kind::BODY, std::move(body), std::move(contentType), status, 0, {}};
}

void LoopbackServer::serveHandler(const std::string& path, Handler handler) {
    std::lock_guard lock(_impl->routesMutex);
    Impl::Route route;
    route.kind = Impl::Kind::HANDLER;
    route.handler = std::move(handler);
    _impl->routes[path] = std::move(route);
}

void LoopbackServer::serveLarge(const std::string& path, std::size_t size, char fill) {
    std::lock_guard lock(_impl->routesMutex);
    // The fill character travels as a body of one byte.
    _impl->routes[path] = {Impl::Kind::LARGE, std::string(1, fill), "application/json", 200, size, {}};
}

void LoopbackServer::serveFile(const std::string& path, const std::string& filePath,
                               std::string contentType) {
    std::lock_guard lock(_impl->routesMutex);
    // Stores the path only, so the file may be written after this call.
    _impl->routes[path] = {Impl::Kind::FILE, filePath, std::move(contentType), 200, 0, {}};
}

bool LoopbackServer::serveDirectory(const std::string& prefix, const std::string& directory) {
    // Goes through httplib's own file serving, not the route table. Mounted files are tried first,
    // so they win over a route of the same path. False means that the directory does not exist.
    return _impl->server.set_mount_point(prefix, directory);
}

void LoopbackServer::redirect(const std::string& path, const std::string& location, int status) {
    std::lock_guard lock(_impl->routesMutex);
    _impl->routes[path] = {Impl::Kind::REDIRECT, location, "", status, 0, {}};
}

// `announced` must be larger than the body, or nothing is missing from the answer.
void LoopbackServer::serveTruncated(const std::string& path, std::string body, std::size_t announced) {
    std::lock_guard lock(_impl->routesMutex);
    _impl->routes[path] = {
        Impl::Kind::TRUNCATED, std::move(body), "application/octet-stream", 200, announced, {}};
}

void LoopbackServer::serveStalled(const std::string& path, std::string firstBytes) {
    std::lock_guard lock(_impl->routesMutex);
    _impl->routes[path] = {Impl::Kind::STALLED, std::move(firstBytes), "text/plain", 200, 0, {}};
}

void LoopbackServer::serveTrickling(const std::string& path, std::string body, int bytesPerSecond) {
    std::lock_guard lock(_impl->routesMutex);
    _impl->routes[path] = {Impl::Kind::TRICKLING,
                           std::move(body),
                           "text/plain",
                           200,
                           std::size_t(std::max(bytesPerSecond, 1)),
                           {}};
}

// Holds for the path whatever answers it, even if no route exists.
void LoopbackServer::setDelay(const std::string& path, std::chrono::milliseconds delay) {
    std::lock_guard lock(_mutex);
    _delays[path] = delay;
}

// A copy, so the caller can walk it while more requests arrive.
std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<LoopbackServer::Request> LoopbackServer::requestsFor(const std::string& path) const {
    std::vector<Request> found;
    for (auto& request : requests()) {
        if (request.path == path) {
            found.push_back(request);
        }
    }
    return found;
}

// Counts all requests since the server was created, not just those made during the wait. A stop
// also ends the wait, so the size is checked once more, still under the lock, to tell success from
// a stop.
bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _requests.size() >= count || _stopping; }) &&
           _requests.size() >= count;
}

// Lets the system choose a free port, notes it and closes the socket without ever listening, so a
// connection made there is refused. The port is not reserved afterwards, so use it promptly. Gives
// 0 on failure.
int LoopbackServer::closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

std::string LoopbackServer::closedUrl(const std::string& path) {
    return loopbackUrl(closedPort(), path);
}

// Sends `reply` exactly as given, status line and headers included, so a test can send bytes that
// are not valid HTTP. If any step of the setup fails, no thread starts.
RawTcpServer::RawTcpServer(std::string reply) : _reply(std::move(reply)) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 16) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe(_wakePipe) != 0) {
        return;
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { serve(); });
}

// The order matters: the byte wakes the thread out of poll(), the join waits for it, and only then
// are the descriptors closed. Closing them earlier would pull them from under the running thread.
RawTcpServer::~RawTcpServer() {
    if (_wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] auto written = ::write(_wakePipe[1], &byte, 1);
    }
    if (_thread.joinable()) {
        _thread.join();
    }
    for (int fd : {_listener, _wakePipe[0], _wakePipe[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

std::string RawTcpServer::url(const std::string& path) const {
    return loopbackUrl(_port, path);
}

void RawTcpServer::serve() {
    for (;;) {
        pollfd watched[2] = {{_listener, POLLIN, 0}, {_wakePipe[0], POLLIN, 0}};
        // Waits without a time limit, so the pipe is what ends an idle server. Its byte takes
        // precedence over a connection that arrives at the same time.
        if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN)) {
            return;
        }
        const int connection = ::accept(_listener, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        // Read the request head (bounded in time), answer, close.
        std::string head;
        char buffer[1024];
        // Searches everything received so far, so an end marker split between two reads is still
        // found.
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{connection, POLLIN, 0};
            // The limit of one second applies to each wait. A client that sends nothing, or only
            // part of a head, still gets the reply.
            if (::poll(&readable, 1, 1000) <= 0) {
                break;
            }
            const auto got = ::read(connection, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            head.append(buffer, std::size_t(got));
        }
        // A request body is not waited for. Connections are served one after the other, and others
        // queue meanwhile.
        [[maybe_unused]] auto written = ::write(connection, _reply.data(), _reply.size());
        ::close(connection);
    }
}

}  // namespace tornevik::test
