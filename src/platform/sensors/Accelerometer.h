#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sensors/AccelerometerReading.h"
#include "platform/util/ListenerList.h"
#include "platform/util/Subscription.h"

namespace platform {

// A source of accelerometer readings, delivered on the main thread to every listener.
//
// The default update interval is 20 ms (50 readings a second): Android's usual rate for games,
// a whole number of milliseconds on the scheduler's millisecond timers (60 Hz would be 16.67 ms
// and drift), and still some 25 readings for the quickest repetition of the exercise (about half
// a second), far more than a tilt detector needs. Sources that replay their own timing (a
// recording) ignore the interval.
//
// A source runs while it has listeners: the first addListener() starts it, removing the last
// stops it. Listeners are walked by ListenerList's rule: one added during an update is not called
// for that reading; one removed during an update is not called after its removal.
//
// What a screen shows of a source comes from the source itself, so that no screen asks which class
// it holds: label() names it for the user, hint() says what to do while it delivers nothing useful
// ("" when all is well), isHardware() tells a real sensor from a stand-in or a replay. A source
// calls changed() when any of these or isSupported() changes; watch() hears of it.
//
// Subclasses implement start() and stop() and call emit() with each reading.
class Accelerometer {
public:
    using Listener = std::function<void(const AccelerometerReading&)>;
    using ListenerId = std::uint64_t;

    static constexpr std::int64_t DEFAULT_INTERVAL_MS = 20;

    virtual ~Accelerometer() = default;

    // The accelerometer of this device, as chosen by the back end or the settings; by default one
    // that is not supported and never delivers a reading.
    static std::shared_ptr<Accelerometer> device();
    static void setDevice(std::shared_ptr<Accelerometer> source);

    // True while the source can deliver readings (a device that is there, a controller plugged in).
    virtual bool isSupported() const { return true; }
    // The user's words for the source, in the app's language (Spanish); "" for a source a user never
    // meets (a test's or a script's).
    virtual std::string label() const { return ""; }
    virtual std::string hint() const { return ""; }
    // True for a sensor in real hardware, whose readings carry real use's noise, knocks and handling;
    // false for a made or replayed source (the keyboard tilt, a recording, injected readings).
    virtual bool isHardware() const { return false; }
    // A key event of the desktop; true when the source took it (the keyboard tilt's key).
    virtual bool handleKey(int keyCode, bool down) {
        (void)keyCode;
        (void)down;
        return false;
    }
    // Looks again for the hardware behind the source (a controller plugged in or pulled out), for
    // a caller that must know whether it is there now.
    virtual void rescan() {}
    // Hears of every changed(); dropping the handle stops that.
    Subscription watch(std::function<void()> onChange);

    ListenerId addListener(Listener listener);
    bool removeListener(ListenerId listener);
    // A listener held by the returned handle: dropping it removes the listener (nothing happens
    // when this source is gone by then).
    Subscription subscribe(Listener listener);
    bool hasListeners() const { return !_listeners.empty(); }

    // Intervals below 1 ms are refused.
    bool setRequestedUpdateInterval(std::int64_t intervalMs);
    std::int64_t updateInterval() const { return _intervalMs; }

    // The last reading delivered, if any.
    bool hasReading() const { return _hasReading; }
    const AccelerometerReading& lastReading() const { return _last; }

protected:
    void emit(const AccelerometerReading& reading);
    void changed();
    virtual void start() {}
    virtual void stop() {}
    virtual void intervalChanged() {}

private:
    ListenerList<Listener> _listeners;
    ListenerList<std::function<void()>> _watchers;
    // Lets a handle from subscribe() tell whether this source still exists.
    std::shared_ptr<Accelerometer*> _self = std::make_shared<Accelerometer*>(this);
    std::int64_t _intervalMs = DEFAULT_INTERVAL_MS;
    bool _hasReading = false;
    AccelerometerReading _last;
};

}  // namespace platform
