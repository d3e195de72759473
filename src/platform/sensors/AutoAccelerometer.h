#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sensors/Accelerometer.h"
#include "platform/time/Scheduler.h"
#include "platform/util/Subscription.h"

namespace platform {

// The source chosen for the user: the first candidate, in the order given, that is there now, else
// the fallback (the keyboard tilt). While it runs it looks again every RECHECK_MS, so a controller
// plugged in or a device that turns up while a screen counts is taken at once, and one that goes
// away gives way to the next (at once when it says so); a change of the source in use, or of its own
// name or state, is a changed().
//
// Readings, label(), hint(), isHardware(), isSupported() and key events are those of the
// source in use. A candidate is made when first needed; one whose maker gives nothing is asked
// again at each look when `retry` is set (a folder of devices that may fill), never otherwise.
class AutoAccelerometer : public Accelerometer {
public:
    static constexpr std::int64_t RECHECK_MS = 1000;

    struct Candidate {
        std::function<std::shared_ptr<Accelerometer>()> make;
        bool retry = false;
        std::shared_ptr<Accelerometer> made;
        bool tried = false;
    };

    AutoAccelerometer(std::vector<Candidate> candidates, std::shared_ptr<Accelerometer> fallback);
    ~AutoAccelerometer() override;

    bool isSupported() const override { return _current->isSupported(); }
    std::string label() const override { return _current->label(); }
    std::string hint() const override { return _current->hint(); }
    bool isHardware() const override { return _current->isHardware(); }
    bool handleKey(int keyCode, bool down) override { return _current->handleKey(keyCode, down); }
    // Chooses again now.
    void rescan() override;

    const std::shared_ptr<Accelerometer>& current() const { return _current; }

protected:
    void start() override;
    void stop() override;
    void intervalChanged() override;

private:
    std::shared_ptr<Accelerometer> choose();
    void use(std::shared_ptr<Accelerometer> source);
    void currentChanged();

    std::vector<Candidate> _candidates;
    std::shared_ptr<Accelerometer> _fallback;
    std::shared_ptr<Accelerometer> _current;
    bool _running = false;
    Subscription _readings;
    Subscription _watching;
    Scheduler::Id _timer = 0;
};

}  // namespace platform
