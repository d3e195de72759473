/*
 * Walks through the recording with one-shot timers. scheduleNext() sets a timer for the next
 * reading, and deliverDue() emits what is due and schedules again.
 */
#include "platform/sensors/RecordedAccelerometer.h"

#include <utility>

namespace platform {

RecordedAccelerometer::RecordedAccelerometer(AccelerometerRecording recording, bool loop)
    : _recording(std::move(recording)), _loop(loop) {}

RecordedAccelerometer::~RecordedAccelerometer() {
    stop();
}

void RecordedAccelerometer::start() {
    stop();
    _started = true;
    _next = 0;
    _startMs = Scheduler::instance().now();
    scheduleNext();
}

void RecordedAccelerometer::stop() {
    if (_timer) {
        Scheduler::instance().cancel(_timer);
        _timer = 0;
    }
    _started = false;
    _next = 0;
}

void RecordedAccelerometer::scheduleNext() {
    const auto& readings = _recording.readings();
    if (_next >= readings.size()) {
        if (!_loop || readings.empty()) {
            // _next stays at the end while _started is still true, which is how isFinished()
            // knows. The empty test also protects back() below.
            return;
        }
        // With a last reading at 1000 ms and a 20 ms interval, the next round starts 1020 ms after
        // this one.
        _startMs += readings.back().timeMs + updateInterval();
        _next = 0;
    }
    const std::int64_t due = _startMs + readings[_next].timeMs;
    _timer = Scheduler::instance().setTimeout(due - Scheduler::instance().now(), [this] {
        _timer = 0;
        deliverDue();
    });
}

void RecordedAccelerometer::deliverDue() {
    const auto& readings = _recording.readings();
    const std::int64_t now = Scheduler::instance().now();
    // On the real clock a timer fires late: everything due by now goes out at once, in order.
    while (_started && _next < readings.size() && _startMs + readings[_next].timeMs <= now) {
        AccelerometerReading reading = readings[_next++];
        reading.timeMs += _startMs;
        emit(reading);
    }
    // A listener may have stopped the source during emit(), or restarted it and so set a new
    // timer; neither case needs another.
    if (_started && !_timer) {
        scheduleNext();
    }
}

}  // namespace platform
