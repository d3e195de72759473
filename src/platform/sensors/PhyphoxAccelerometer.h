#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/sensors/Accelerometer.h"
#include "platform/sensors/PhyphoxAnswer.h"
#include "platform/time/Scheduler.h"

namespace platform {

// A phone on the local network running phyphox's "Acceleration with g" experiment with remote
// access on, at http://HOST:PORT. While the source has listeners it polls `/get` for accX, accY,
// accZ and acc_time through the process's HttpClient: one request in flight, the next one POLL_MS
// after the last one started (at once when it came back later), never blocking the frame.
//
// The first answer only anchors: it asks for the last value of each buffer, so readings made
// before the source started are never delivered. Every later request asks for what is newer than
// the last phone time received (`NAME=T|acc_time`). Values come in m/s² and are delivered in g;
// their times follow the phone's own clock, placed on the scheduler's clock where the current
// segment began. A segment ends when the phone's time goes backwards, its session changes (the
// experiment was cleared or restarted) or the source re-anchors; delivered times never go back.
//
// Trouble is a state with a Spanish note for the screen, and the source keeps trying (every
// RETRY_MS): the phone not reachable, not answering any more (the readings made in between follow
// when it is back), an experiment without the four buffers, measuring paused (the source asks the
// phone once per pause to start, `/control?cmd=start`), an answer that is not what phyphox sends.
// Answers are capped at MAX_ANSWER_BYTES; a larger one, or a stalled one (REQUEST_TIMEOUT_MS),
// counts as trouble, and a larger one re-anchors, so that the source never asks for it again.
class PhyphoxAccelerometer : public Accelerometer {
public:
    enum class State { IDLE, CONNECTING, RECEIVING, UNREACHABLE, LOST, WRONG_EXPERIMENT, PAUSED, BAD_ANSWER };

    static constexpr std::int64_t POLL_MS = 40;
    static constexpr std::int64_t RETRY_MS = 500;
    static constexpr std::int64_t REQUEST_TIMEOUT_MS = 2000;
    static constexpr std::size_t MAX_ANSWER_BYTES = std::size_t(1) << 20;
    // How long the note about a new session on the phone stays up.
    static constexpr std::int64_t SESSION_NOTE_MS = 4000;
    // A segment's readings lie at most this far from its first one (about 115 days).
    static constexpr double MAX_SEGMENT_S = 1e7;

    // "" when `address` is http://HOST or http://HOST:PORT (a trailing "/" allowed), else what is
    // wrong with it. Hosts are names, IPv4 addresses or bracketed IPv6 addresses; no user, path,
    // query or fragment.
    static std::string checkAddress(const std::string& address);

    // `address` must have passed checkAddress().
    explicit PhyphoxAccelerometer(std::string address);
    ~PhyphoxAccelerometer() override;

    const std::string& address() const { return _address; }
    // The host part of the address, for the screen ("192.168.1.20").
    std::string host() const;
    State state() const { return _state; }
    // What the screen says about the state, in Spanish; "" while readings flow.
    std::string hint() const override;
    // A phone's sensor: its readings carry the noise and knocks of real use.
    bool isHardware() const override { return true; }
    // "MÓVIL " and the host.
    std::string label() const override { return "MÓVIL " + host(); }
    // Segments begun since the source started (the first one included).
    std::size_t segments() const { return _segments; }

protected:
    void start() override;
    void stop() override;

private:
    void schedulePoll(std::int64_t delayMs);
    void poll();
    HttpRequest pollRequest() const;
    void onAnswer(const HttpResult& result);
    void onFailure(const HttpResult& result);
    void take(const PhyphoxAnswer& answer);
    void takeSession(const std::string& session);
    void deliver(const PhyphoxAnswer::Sample& sample);
    void beginSegment(const PhyphoxAnswer::Sample& sample);
    void askToStart();
    void setState(State state) { _state = state; }

    std::string _address;
    State _state = State::IDLE;
    // Alive while this source is: results of requests made for it are dropped once it is gone.
    std::shared_ptr<int> _owner = std::make_shared<int>(0);
    HttpClient::Id _request = 0;
    Scheduler::Id _timer = 0;
    std::int64_t _requestStartedMs = 0;
    bool _everAnswered = false;
    bool _anchored = false;
    double _lastPhoneTime = 0;
    std::string _session;
    bool _inSegment = false;
    double _segmentPhoneTime = 0;
    std::int64_t _segmentStartMs = 0;
    std::int64_t _lastDeliveredMs = 0;
    std::size_t _segments = 0;
    bool _startAsked = false;
    std::int64_t _sessionNoteUntilMs = 0;
};

}  // namespace platform
