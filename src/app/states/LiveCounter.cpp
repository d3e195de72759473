#include "app/states/LiveCounter.h"

#include "app/utils/ElapsedTime.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "framework/system/input/Q3VX_KeyCodes.h"

LiveCounter::LiveCounter(ClockStart clockStart)
    : _clockStart(clockStart), _clock([this](std::int32_t seconds) { onTick(seconds); }) {}

void LiveCounter::listen(std::shared_ptr<platform::Accelerometer> source) {
    _listener.end();
    _watching.end();
    _source = std::move(source);
    if (_source) {
        _listener =
            _source->subscribe([this](const platform::AccelerometerReading& reading) { onReading(reading); });
        _watching = _source->watch([this] { sourceChanged(); });
    }
    if (!_spaceKept.active())
        _spaceKept = Q3VX_FocusChain::getInstance().reserveKey(Q3VX_KeyCodes::KEY_SPACE);
    sourceChanged();
}

void LiveCounter::stop() {
    _spaceKept.end();
    _listener.end();
    _watching.end();
    _clock.stop();
}

void LiveCounter::sourceChanged() {
    // With the automatic choice a new source may count the other way; a detector of the other way
    // starts fresh, its phase and settling being of the other way's readings.
    const auto counting = RepetitionDetector::countingFor(_source.get());
    if (counting != _detector.counting())
        _detector = RepetitionDetector(counting);
    if (_onSourceChange)
        _onSourceChange();
}

void LiveCounter::onReading(const platform::AccelerometerReading& reading) {
    if (_clockStart == ClockStart::FIRST_READING)
        _clock.start();
    if (_detector.addReading(reading))
        countRepetition();
    if (_onReading)
        _onReading(reading);
}

void LiveCounter::countRepetition() {
    // With FIRST_REPETITION, the repetition that starts the clock is not one of the series.
    if (_clockStart == ClockStart::FIRST_REPETITION && !_clock.running())
        _clock.start();
    else
        ++_count;
    if (_onCount)
        _onCount(_count);
}

void LiveCounter::onTick(std::int32_t seconds) {
    if (_tfTiempo)
        _tfTiempo->setText(ElapsedTime::format(seconds));
}
