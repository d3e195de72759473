#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/states/SecondsClock.h"
#include "app/utils/RepetitionDetector.h"
#include "platform/display/TextField.h"
#include "platform/sensors/Accelerometer.h"
#include "platform/util/Subscription.h"

// The live count of a series, shared by the automatic training screen and the routine players: the
// readings of an accelerometer go through a RepetitionDetector (the way of counting is the run's
// setting, the automatic one chosen by the source listened to), each repetition found adds one to the count,
// and a SecondsClock writes the elapsed time (hours, minutes and seconds) into the time field, which keeps
// the artwork's text until the first tick. Which reading starts the clock is the screen's choice:
// - FIRST_READING: the first reading starts it and every repetition counts.
// - FIRST_REPETITION: the first repetition starts it and is not one of the series: the count stays
//   0 and the owner hears of it as a change to 0.
//
// The owner hears of every new count through onCount. listen() may be called again with another
// source (one that appeared while the screen is open): the listener moves there, and the count, the
// clock and the detector go on. onReading runs after each reading has been through the detector,
// the place where a screen refreshes what it shows of the detector's state; onSourceChange runs when
// the source says its name or state changed (and once at listen()), the place for what the screen
// shows of the source. With the counting setting `auto` the detector follows the source: smoothed
// while it is live hardware, the rule otherwise.
//
// While it listens, Space presses no button under the keyboard's focus ring: on a desktop the key
// stands in for the tilt of the phone (the keyboard tilt source), and a repetition counted must not
// also save or leave the screen.
//
// stop() ends the readings and the clock; dropping the counter does the same, so a screen that is
// left hears nothing more from either.
class LiveCounter {
public:
    enum class ClockStart { FIRST_READING, FIRST_REPETITION };
    using CountChanged = std::function<void(std::int32_t count)>;
    using ReadingSeen = std::function<void(const platform::AccelerometerReading& reading)>;

    explicit LiveCounter(ClockStart clockStart);
    LiveCounter(const LiveCounter&) = delete;
    LiveCounter& operator=(const LiveCounter&) = delete;

    void setTimeText(std::shared_ptr<platform::TextField> field) { _tfTiempo = std::move(field); }
    void setOnCount(CountChanged onCount) { _onCount = std::move(onCount); }
    void setOnReading(ReadingSeen onReading) { _onReading = std::move(onReading); }
    void setOnSourceChange(std::function<void()> onChange) { _onSourceChange = std::move(onChange); }

    // Listens to `source` (none: no readings) instead of the source listened to so far.
    void listen(std::shared_ptr<platform::Accelerometer> source);
    void stop();

    const std::shared_ptr<platform::Accelerometer>& source() const { return _source; }
    bool listening() const { return _listener.active(); }
    std::int32_t count() const { return _count; }
    std::int32_t seconds() const { return _clock.seconds(); }
    bool clockRunning() const { return _clock.running(); }
    const RepetitionDetector& detector() const { return _detector; }

private:
    void onReading(const platform::AccelerometerReading& reading);
    void countRepetition();
    void onTick(std::int32_t seconds);
    void sourceChanged();

    ClockStart _clockStart;
    RepetitionDetector _detector;
    SecondsClock _clock;
    std::int32_t _count = 0;
    std::shared_ptr<platform::TextField> _tfTiempo;
    CountChanged _onCount;
    ReadingSeen _onReading;
    std::function<void()> _onSourceChange;
    std::shared_ptr<platform::Accelerometer> _source;
    // Last, so that it ends first: no reading reaches the parts above while they are taken down.
    platform::Subscription _listener;
    platform::Subscription _watching;
    platform::Subscription _spaceKept;
};
