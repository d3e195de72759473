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

    virtual bool isSupported() const { return true; }
    // True for a sensor in real hardware, whose readings carry real use's noise, knocks and handling;
    // false for a made or replayed source (the keyboard tilt, a recording, injected readings).
    virtual bool isHardware() const { return false; }
    // What the screen tells the user about this source, in Spanish, while something needs their
    // attention (a phone that cannot be reached, measuring paused, ...); "" while all is well.
    virtual std::string note() const { return ""; }
    // The source's name as the screen shows it ("MÓVIL 192.168.1.20"); "" for none of its own.
    virtual std::string displayName() const { return ""; }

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
    virtual void start() {}
    virtual void stop() {}
    virtual void intervalChanged() {}

private:
    ListenerList<Listener> _listeners;
    // Lets a handle from subscribe() tell whether this source still exists.
    std::shared_ptr<Accelerometer*> _self = std::make_shared<Accelerometer*>(this);
    std::int64_t _intervalMs = DEFAULT_INTERVAL_MS;
    bool _hasReading = false;
    AccelerometerReading _last;
};

}  // namespace platform
