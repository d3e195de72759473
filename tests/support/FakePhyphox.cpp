/*
 * Plays a recorded accelerometer trace over HTTP as a phone would. Time comes from the steady
 * clock: play() and pause() start and stop it, traceNowMs() turns it into trace time, and each
 * `/get` answer is cut from the trace up to that moment. Handlers run on the server's threads, so
 * the playing state and the counters are guarded by _mutex. Faults either replace the `/get` route
 * or empty the generated JSON.
 */
#include "support/FakePhyphox.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace tornevik::test {

namespace {

// Converts the trace's g into the m/s² of the answers.
constexpr double G = 9.80665;

// to_chars writes the shortest text that reads back as the same double, whatever the locale. That
// takes at most 24 characters, so 32 are enough.
std::string number(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

}  // namespace

FakePhyphox::FakePhyphox(std::vector<platform::AccelerometerReading> trace, double speed)
    : _trace(std::move(trace)), _speed(speed), _server(std::make_unique<LoopbackServer>()) {
    // Kept so that comeBack() can reopen the same port and url() stays valid while the server is
    // gone.
    _port = _server->port();
    install();
}

// The normal handlers go in first and a fault then overwrites `/get`, so installing again with
// NONE restores the real answer. NO_BUFFERS needs no route of its own because json() handles it.
void FakePhyphox::install() {
    _server->serveHandler("/get", [this](const LoopbackServer::Request& r) { return answerGet(r); });
    _server->serveHandler("/control", [this](const LoopbackServer::Request& r) { return answerControl(r); });
    std::lock_guard lock(_mutex);
    switch (_fault) {
        case Fault::NONE:
        case Fault::NO_BUFFERS:
            break;
        case Fault::MALFORMED:
            _server->serveBody("/get", "{\"buffer\": {\"accX\": {\"buffer\": [1, 2,", "application/json");
            break;
        case Fault::TRUNCATED:
            _server->serveTruncated("/get", "{\"buffer\": {\"accX\": {", 4000);
            break;
        case Fault::HUGE:
            _server->serveLarge("/get", std::size_t(100) << 20);
            break;
        case Fault::STALLED:
            _server->serveStalled("/get", "{\"buffer\": ");
            break;
    }
}

std::string FakePhyphox::url() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void FakePhyphox::play() {
    std::lock_guard lock(_mutex);
    // A second play() must not move _resumed, or the time played since the first would be lost.
    if (!_measuring) {
        _measuring = true;
        _resumed = std::chrono::steady_clock::now();
    }
}

void FakePhyphox::pause() {
    std::lock_guard lock(_mutex);
    // Taken before _measuring is cleared, because traceNowMs() adds the running time only while
    // measuring. The part of an unfinished batch is dropped: pausing at 59 ms keeps 40.
    _runMs = double(traceNowMs());
    _measuring = false;
}

void FakePhyphox::newSession() {
    std::lock_guard lock(_mutex);
    _sessionStartMs = double(traceNowMs());
    ++_session;
}

void FakePhyphox::setFault(Fault fault) {
    {
        std::lock_guard lock(_mutex);
        _fault = fault;
    }
    // Outside the lock, since install() takes _mutex itself.
    install();
}

void FakePhyphox::setObeysStart(bool obeys) {
    std::lock_guard lock(_mutex);
    _obeysStart = obeys;
}

void FakePhyphox::goAway() {
    // Trace time runs on while the server is gone. Nothing may call install() until comeBack(), as
    // it needs _server.
    _server.reset();
}

void FakePhyphox::comeBack() {
    _server = std::make_unique<LoopbackServer>(_port);
    // A new server starts without routes. A fault set earlier still applies.
    install();
}

bool FakePhyphox::measuring() const {
    std::lock_guard lock(_mutex);
    return _measuring;
}

bool FakePhyphox::finished() const {
    std::lock_guard lock(_mutex);
    // Two batches of grace after the last reading: with one at 1000 ms this turns true at 1060,
    // the first whole batch past 1040.
    return _trace.empty() || traceNowMs() > _trace.back().timeMs + 2 * BATCH_MS;
}

std::size_t FakePhyphox::startRequests() const {
    std::lock_guard lock(_mutex);
    return _startRequests;
}

std::size_t FakePhyphox::getRequests() const {
    std::lock_guard lock(_mutex);
    return _getRequests;
}

std::int64_t FakePhyphox::traceNowMs() const {
    double ms = _runMs;
    if (_measuring) {
        const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - _resumed;
        ms += since.count() * _speed;
    }
    // Integer division rounds down to a whole batch: 59 ms gives 2 * 20 = 40.
    return std::int64_t(ms) / BATCH_MS * BATCH_MS;
}

// Writes the readings from `from` up to but not including `to`. Call it with _mutex held.
std::string FakePhyphox::json(std::size_t from, std::size_t to) const {
    std::string columns[4];
    for (std::size_t i = from; i < to; ++i) {
        const auto& r = _trace[i];
        const char* comma = i == from ? "" : ",";
        columns[0] += comma + number(r.x * G);
        columns[1] += comma + number(r.y * G);
        columns[2] += comma + number(r.z * G);
        // Phone time in seconds: a reading at 2500 ms in a session begun at 2000 is sent as 0.5.
        columns[3] += comma + number((double(r.timeMs) - _sessionStartMs) / 1000.0);
    }
    if (_fault == Fault::NO_BUFFERS)
        columns[0] = columns[1] = columns[2] = columns[3] = "";
    std::string body = "{\"buffer\": {";
    if (_fault != Fault::NO_BUFFERS) {
        const char* names[4] = {"accX", "accY", "accZ", "acc_time"};
        for (int c = 0; c < 4; ++c) {
            body += std::string(c ? "," : "") + "\"" + names[c] +
                    "\": {\"size\": 0, \"updateMode\": \"partial\", " + "\"buffer\": [" + columns[c] + "]}";
        }
    }
    body += "}, \"status\": {\"session\": \"s" + std::to_string(_session) +
            "\", \"measuring\": " + (_measuring ? "true" : "false") +
            ", \"timedRun\": false, \"countDown\": 0}}";
    return body;
}

LoopbackServer::Answer FakePhyphox::answerGet(const LoopbackServer::Request& request) {
    std::lock_guard lock(_mutex);
    ++_getRequests;
    const double nowMs = double(traceNowMs());
    // Samples of this session made by now, as the phone holds them.
    auto first = std::lower_bound(_trace.begin(), _trace.end(), _sessionStartMs,
                                  [](const auto& r, double ms) { return double(r.timeMs) < ms; });
    // Both searches need the trace sorted by time. A reading made exactly now is included.
    auto last = std::upper_bound(first, _trace.end(), nowMs,
                                 [](double ms, const auto& r) { return ms < double(r.timeMs); });
    std::size_t from = std::size_t(first - _trace.begin());
    const std::size_t to = std::size_t(last - _trace.begin());
    // The threshold given for accZ decides for all four buffers.
    const std::string threshold = request.variable("accZ");
    const std::size_t bar = threshold.find('|');
    if (bar == std::string::npos) {
        from = to > from ? to - 1 : to;  // the last value only
    } else {
        const double since =
            std::strtod(threshold.substr(0, bar).c_str(), nullptr) * 1000.0 + _sessionStartMs;
        // "1.5|acc_time" in a session begun at 2000 gives 3500 ms, and only later readings are
        // sent. The tolerance absorbs rounding from the trip through text, so the last reading a
        // client holds is not sent again.
        while (from < to && double(_trace[from].timeMs) <= since + 1e-6)
            ++from;
    }
    return {200, json(from, to), "application/json"};
}

LoopbackServer::Answer FakePhyphox::answerControl(const LoopbackServer::Request& request) {
    bool obeys = false;
    {
        std::lock_guard lock(_mutex);
        // Counts each `/control` request, whatever its command and whether or not it is obeyed.
        ++_startRequests;
        obeys = _obeysStart;
    }
    // play() locks _mutex itself, so the lock above is released first.
    if (obeys && request.variable("cmd") == "start")
        play();
    return {200, "{\"result\": true}", "application/json"};
}

}  // namespace tornevik::test
