#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sensors/AccelerometerReading.h"
#include "support/LoopbackServer.h"

namespace tornevik::test {

// A phone running phyphox's "Acceleration with g" with remote access on, on loopback: it replays a
// trace (readings in g, times from 0) in real time, `speed` times as fast, from the moment play()
// is called, and answers `/get` the way phyphox does: the buffers accX, accY, accZ (m/s²) and
// acc_time (s), either the last value of each (no threshold) or every value newer than
// `T|acc_time`, with the status (measuring, session, timedRun). The phone fills its buffers in
// batches of BATCH_MS, as a sensor delivers them, so a poll sees whole batches only.
//
// `/control?cmd=start` starts the measuring when paused. Faults replace the `/get` answer until
// cleared; goAway() closes the server and comeBack() opens it again at the same port.
class FakePhyphox {
public:
    enum class Fault { NONE, MALFORMED, TRUNCATED, HUGE, STALLED, NO_BUFFERS };
    static constexpr std::int64_t BATCH_MS = 20;

    explicit FakePhyphox(std::vector<platform::AccelerometerReading> trace, double speed = 1.0);

    std::string url() const;
    void play();
    void pause();
    // A new session: the phone's time restarts from 0 and the trace goes on.
    void newSession();
    void setFault(Fault fault);
    // Whether `/control?cmd=start` starts the measuring (true at first).
    void setObeysStart(bool obeys);
    void goAway();
    void comeBack();

    bool measuring() const;
    bool finished() const;
    std::size_t startRequests() const;
    std::size_t getRequests() const;

private:
    LoopbackServer::Answer answerGet(const LoopbackServer::Request& request);
    LoopbackServer::Answer answerControl(const LoopbackServer::Request& request);
    void install();
    // Under _mutex: the trace time reached, whole batches only, in trace milliseconds.
    std::int64_t traceNowMs() const;
    std::string json(std::size_t from, std::size_t to) const;

    std::vector<platform::AccelerometerReading> _trace;
    double _speed;
    std::unique_ptr<LoopbackServer> _server;
    int _port = 0;

    mutable std::mutex _mutex;
    bool _measuring = false;
    Fault _fault = Fault::NONE;
    // Trace time accumulated while measuring, up to the last pause, and when measuring last began.
    double _runMs = 0;
    std::chrono::steady_clock::time_point _resumed;
    // The trace time where the current session began: phone time is trace time minus this.
    double _sessionStartMs = 0;
    int _session = 1;
    bool _obeysStart = true;
    std::size_t _startRequests = 0;
    std::size_t _getRequests = 0;
};

}  // namespace tornevik::test
