#pragma once

#include <cstddef>

#include "platform/sensors/Accelerometer.h"
#include "platform/sensors/AccelerometerRecording.h"
#include "platform/time/Scheduler.h"

namespace platform {

// Replays a recording with its own timing, on whichever clock the scheduler runs: the reading at
// t_ms is delivered t_ms after the source starts (when its first listener is added), stamped with
// the start time plus t_ms. Removing the last listener stops and rewinds it. The update interval
// is ignored. When looping, the recording starts again one update interval after its last
// reading.
class RecordedAccelerometer : public Accelerometer {
public:
    explicit RecordedAccelerometer(AccelerometerRecording recording, bool loop = false);
    ~RecordedAccelerometer() override;

    void setLoop(bool loop) { _loop = loop; }
    // True once every reading has been delivered (never while looping).
    bool isFinished() const { return _next >= _recording.readings().size() && !_loop && _started; }
    const AccelerometerRecording& recording() const { return _recording; }

protected:
    void start() override;
    void stop() override;

private:
    void scheduleNext();
    void deliverDue();

    AccelerometerRecording _recording;
    bool _loop;
    bool _started = false;
    std::size_t _next = 0;
    std::int64_t _startMs = 0;
    Scheduler::Id _timer = 0;
};

}  // namespace platform
