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

    bool isSupported() const override { return source().isSupported(); }
    std::string label() const override { return source().label(); }
    std::string hint() const override { return source().hint(); }
    bool isHardware() const override { return source().isHardware(); }
    bool handleKey(int keyCode, bool down) override { return source().handleKey(keyCode, down); }
    // Chooses again now.
    void rescan() override;

    const std::shared_ptr<Accelerometer>& current() const {
        source();
        return _current;
    }

protected:
    void start() override;
    void stop() override;
    void intervalChanged() override;

private:
    // The source in use, chosen when it is first asked for: looking for the candidates (a
    // controller's subsystem, the device folders) costs a program's start, which asks nothing of
    // them until a screen counts.
    Accelerometer& source() const;
    std::shared_ptr<Accelerometer> choose() const;
    void use(std::shared_ptr<Accelerometer> source);
    void currentChanged();

    // Chosen lazily, from the const questions too.
    mutable std::vector<Candidate> _candidates;
    std::shared_ptr<Accelerometer> _fallback;
    mutable std::shared_ptr<Accelerometer> _current;
    bool _running = false;
    Subscription _readings;
    mutable Subscription _watching;
    Scheduler::Id _timer = 0;
};

}  // namespace platform
