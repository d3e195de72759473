/*
 * Receives a phone's accelerometer readings through a chain of HTTP polls, in which each finished
 * request schedules the next until stop(). poll() sends what pollRequest() builds from _state and
 * the anchor, and the completion goes to onAnswer() or onFailure(), which set _state and re-arm
 * the timer. take() passes parsed samples to deliver(), which moves them from the phone's clock to
 * the scheduler's before emit(). _state ties the parts together: it selects the next request, the
 * delay before it and the text of hint().
 */
#include "platform/sensors/PhyphoxAccelerometer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr const char* SCHEME = "http://";
constexpr const char* AXES[] = {"accX", "accY", "accZ"};

bool hostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool ipv6Char(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

std::string checkHost(const std::string& host) {
    if (host.empty())
        return "has no host";
    // The size test comes first, so a lone "[" never reaches all_of with crossed iterators, and
    // "[]" is refused for having nothing inside.
    if (host.front() == '[') {
        const bool ok =
            host.size() > 2 && host.back() == ']' && std::all_of(host.begin() + 1, host.end() - 1, ipv6Char);
        return ok ? "" : "has a bad IPv6 address";
    }
    return std::all_of(host.begin(), host.end(), hostNameChar) ? "" : "has a bad host name";
}

std::string checkPort(const std::string& port) {
    int value = 0;
    // from_chars takes no leading space or "+", and comparing end with the text's end refuses
    // trailing characters: "80a" stops after 80 and fails. A "-5" does parse, and the lower bound
    // refuses it.
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    const bool ok = !port.empty() && port.size() <= 5 && error == std::errc() &&
                    end == port.data() + port.size() && value >= 1 && value <= 65535;
    return ok ? "" : "has a bad port (1 to 65535)";
}

// "http://HOST[:PORT]" without a trailing "/".
std::string trimmed(std::string address) {
    if (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

// A phone time as the shortest text that reads back as the same number, so that "newer than T"
// on the phone excludes exactly the last sample received.
std::string timeText(double time) {
    // The shortest round-trip form of a double needs at most 24 characters, so 32 always suffice.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, time);
    return error == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

std::string PhyphoxAccelerometer::checkAddress(const std::string& address) {
    if (address.rfind(SCHEME, 0) != 0)
        return "must start with http:// (phyphox shows the address under remote access)";
    const std::string rest = trimmed(address.substr(std::string(SCHEME).size()));
    if (rest.find_first_of("/?#@") != std::string::npos)
        return "must be http://HOST:PORT, with no path, query or user";
    const std::size_t bracket = rest.rfind(']');
    const std::size_t colon = rest.rfind(':');
    // A colon is the port's only when it follows the bracket. In "[a::b]:80" the bracket is at 5
    // and the colon at 6, so the port is 80; in "[a::b]" the last colon, at 3, belongs to the
    // host.
    const bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (std::string problem = checkHost(hasPort ? rest.substr(0, colon) : rest); !problem.empty())
        return problem;
    return hasPort ? checkPort(rest.substr(colon + 1)) : "";
}

PhyphoxAccelerometer::PhyphoxAccelerometer(std::string address) : _address(trimmed(std::move(address))) {}

PhyphoxAccelerometer::~PhyphoxAccelerometer() {
    // The pending timer's callback holds this, so it must be cancelled before the object goes.
    stop();
}

std::string PhyphoxAccelerometer::host() const {
    // substr throws when it starts past the end, hence the start clamped to the address's size.
    // The brackets of an IPv6 host are kept.
    std::string rest = _address.substr(std::min(_address.size(), std::string(SCHEME).size()));
    const std::size_t bracket = rest.rfind(']');
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket))
        rest.resize(colon);
    return rest;
}

std::string PhyphoxAccelerometer::hint() const {
    // Trouble returns its own text at once; just the two states that break can show the
    // new-session note, which runs out by the clock.
    switch (_state) {
        case State::IDLE:
        case State::RECEIVING:
            break;
        case State::CONNECTING:
            return "Conectando con el móvil…";
        case State::UNREACHABLE:
            return "Sin respuesta de " + _address.substr(std::string(SCHEME).size()) +
                   ". En phyphox, activa el acceso remoto (misma red wifi).";
        case State::LOST:
            return "Se perdió la conexión con el móvil. La cuenta se guarda y sigue al volver.";
        case State::WRONG_EXPERIMENT:
            return "Abre en phyphox el experimento «Aceleración con g» (Acceleration with g).";
        case State::PAUSED:
            return "La medida está en pausa: pulsa ▶ en phyphox.";
        case State::BAD_ANSWER:
            return "El móvil da una respuesta que no es de phyphox. Se sigue intentando.";
    }
    if (_sessionNoteUntilMs > Scheduler::instance().now())
        return "Nueva sesión en el móvil: la cuenta sigue.";
    return "";
}

void PhyphoxAccelerometer::start() {
    // Ends an earlier run first, so that two poll chains never run side by side. _lastDeliveredMs
    // is not reset below, which keeps delivered times from going back across a restart.
    stop();
    setState(State::CONNECTING);
    _everAnswered = false;
    _anchored = false;
    _inSegment = false;
    _session.clear();
    _segments = 0;
    _startAsked = false;
    _sessionNoteUntilMs = 0;
    poll();
}

void PhyphoxAccelerometer::stop() {
    if (_timer) {
        Scheduler::instance().cancel(_timer);
        _timer = 0;
    }
    if (_request) {
        HttpClient::instance().cancel(_request);
        _request = 0;
    }
    // onAnswer() looks for this state to learn that a listener stopped the source during delivery.
    setState(State::IDLE);
}

void PhyphoxAccelerometer::schedulePoll(std::int64_t delayMs) {
    _timer = Scheduler::instance().setTimeout(std::max<std::int64_t>(0, delayMs), [this] {
        // The timer has fired, so its id is forgotten before poll(); otherwise stop() would cancel
        // a timer that is already spent.
        _timer = 0;
        poll();
    });
}

HttpRequest PhyphoxAccelerometer::pollRequest() const {
    // While paused, the first poll asks the phone to start and the later ones read again.
    // _startAsked is cleared once the phone measures, so the next pause gets a request of its own.
    HttpRequest request(_address + (_state == State::PAUSED && !_startAsked ? "/control" : "/get"));
    if (_state == State::PAUSED && !_startAsked) {
        request.variables = {{"cmd", "start"}};
    } else {
        // Unanchored, an empty threshold asks for the last value of each buffer only.
        const std::string since = _anchored ? timeText(_lastPhoneTime) + "|acc_time" : "";
        // With 12.5 as the last time, each axis asks for "12.5|acc_time" and acc_time for "12.5".
        // All four buffers are thus cut at the same sample, which the pairing by position relies
        // on.
        for (const char* axis : AXES)
            request.variables.emplace_back(axis, since);
        request.variables.emplace_back("acc_time", _anchored ? timeText(_lastPhoneTime) : "");
    }
    request.connectTimeoutMs = REQUEST_TIMEOUT_MS;
    request.timeoutMs = REQUEST_TIMEOUT_MS;
    request.maxBodyBytes = MAX_ANSWER_BYTES;
    return request;
}

void PhyphoxAccelerometer::poll() {
    const HttpRequest request = pollRequest();
    // The kind of request is fixed here and captured, because its answer needs different handling:
    // a control answer carries no samples to parse.
    const bool control =
        request.url.size() > 8 && request.url.compare(request.url.size() - 8, 8, "/control") == 0;
    _requestStartedMs = Scheduler::instance().now();
    HttpClient::Callbacks callbacks;
    callbacks.onComplete = [this, control](const HttpResult& result) {
        _request = 0;
        if (control) {
            // Whether the phone took it shows in the next answer's status.
            _startAsked = true;
            schedulePoll(POLL_MS);
        } else if (result.ok()) {
            onAnswer(result);
        } else {
            onFailure(result);
        }
    };
    _request = HttpClient::instance().getFor(_owner, request, std::move(callbacks));
}

void PhyphoxAccelerometer::onFailure(const HttpResult& result) {
    // status 0: no HTTP answer at all (refused, unknown host, timed out before the headers).
    const bool noAnswer = result.status == 0 && result.code != HttpErrorCode::BAD_RESPONSE;
    // A timeout counts as silence even when a status had already arrived. Whether the phone
    // answered earlier in this run decides between LOST and UNREACHABLE.
    if (noAnswer || result.code == HttpErrorCode::TIMEOUT) {
        setState(_everAnswered ? State::LOST : State::UNREACHABLE);
    } else {
        setState(State::BAD_ANSWER);
        // An answer too large to take is never asked for again: the next one starts from the
        // phone's latest reading.
        if (result.code == HttpErrorCode::OTHER)
            _anchored = false;
    }
    schedulePoll(RETRY_MS);
}

void PhyphoxAccelerometer::onAnswer(const HttpResult& result) {
    _everAnswered = true;
    const PhyphoxAnswer answer = PhyphoxAnswer::parse(
        std::string_view(reinterpret_cast<const char*>(result.body.data()), result.body.size()));
    if (answer.kind == PhyphoxAnswer::Kind::MALFORMED) {
        setState(State::BAD_ANSWER);
    } else if (answer.kind == PhyphoxAnswer::Kind::MISSING_BUFFERS) {
        setState(State::WRONG_EXPERIMENT);
    } else {
        take(answer);
    }
    // A listener may have stopped the source while a reading was delivered.
    if (_state == State::IDLE)
        return;
    // Measured from the request's start to keep a steady rate: after 15 ms the next poll waits 25
    // ms, and after 60 ms the result is -20, which schedulePoll() raises to 0.
    const std::int64_t elapsed = Scheduler::instance().now() - _requestStartedMs;
    schedulePoll(_state == State::RECEIVING || _state == State::PAUSED ? POLL_MS - elapsed : RETRY_MS);
}

void PhyphoxAccelerometer::take(const PhyphoxAnswer& answer) {
    // Comes before the anchor test, because a changed session sets the anchor itself and lets this
    // answer's samples through.
    takeSession(answer.session);
    if (!answer.measuring) {
        setState(State::PAUSED);
        // A pause ends the segment: the phone's time need not go on from where it stood.
        _inSegment = false;
    } else {
        _startAsked = false;
        setState(State::RECEIVING);
    }
    // The first samples only set the threshold for the next request. With none, the source stays
    // unanchored and asks for the latest values again.
    if (!_anchored) {
        if (!answer.samples.empty()) {
            _lastPhoneTime = answer.samples.back().time;
            _anchored = true;
        }
        return;
    }
    for (const PhyphoxAnswer::Sample& sample : answer.samples)
        deliver(sample);
}

void PhyphoxAccelerometer::takeSession(const std::string& session) {
    if (session == _session)
        return;
    // The first session seen in a run is just recorded; only a change from a known one resets the
    // phone time.
    if (!_session.empty()) {
        // The phone's time restarts with a new session: everything of the new one is newer.
        _sessionNoteUntilMs = Scheduler::instance().now() + SESSION_NOTE_MS;
        _lastPhoneTime = -1;
        _anchored = true;
        _inSegment = false;
    }
    _session = session;
}

void PhyphoxAccelerometer::beginSegment(const PhyphoxAnswer::Sample& sample) {
    _inSegment = true;
    _segmentPhoneTime = sample.time;
    // Samples of one answer may be stamped ahead of the scheduler's clock, so a new segment starts
    // no earlier than the last delivered time.
    _segmentStartMs = std::max(Scheduler::instance().now(), _lastDeliveredMs);
    ++_segments;
}

void PhyphoxAccelerometer::deliver(const PhyphoxAnswer::Sample& sample) {
    // Compared before _lastPhoneTime is overwritten, since a step back in phone time is what
    // starts a new segment.
    if (!_inSegment || sample.time < _lastPhoneTime)
        beginSegment(sample);
    _lastPhoneTime = sample.time;
    // Bounded so that a phone time far off cannot overflow the conversion.
    const double offsetS = std::clamp(sample.time - _segmentPhoneTime, 0.0, MAX_SEGMENT_S);
    // For a segment begun at phone time 12.0 and 5000 ms on the scheduler, a sample at 12.25 has
    // an offset of 250 ms and is stamped 5250.
    const auto offsetMs = std::int64_t(std::llround(offsetS * 1000.0));
    AccelerometerReading reading;
    reading.x = sample.x / PhyphoxAnswer::STANDARD_GRAVITY;
    reading.y = sample.y / PhyphoxAnswer::STANDARD_GRAVITY;
    reading.z = sample.z / PhyphoxAnswer::STANDARD_GRAVITY;
    reading.timeMs = std::max(_segmentStartMs + offsetMs, _lastDeliveredMs);
    _lastDeliveredMs = reading.timeMs;
    emit(reading);
}

}  // namespace platform
