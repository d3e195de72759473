#pragma once

#include "platform/sensors/Accelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {

// A source read on a timer at its update interval: start() begins polling, stop() ends it, and a
// changed interval takes effect at once. A subclass implements poll() and may get ready for the
// first poll in beforePolling().
class PolledAccelerometer : public Accelerometer {
public:
    ~PolledAccelerometer() override;

protected:
    virtual void poll() = 0;
    virtual void beforePolling() {}

    void start() override;
    void stop() override;
    void intervalChanged() override;

private:
    Scheduler::Id _timer = 0;
};

}  // namespace platform
