#include "app/utils/RepetitionDetector.h"

#include <algorithm>
#include <cmath>

#include "app/data/AppSettings.h"

namespace {

double medianOfThree(double a, double b, double c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

}  // namespace

RepetitionDetector::RepetitionDetector()
    : RepetitionDetector(AppSettings::getInstance().options().counting) {}

RepetitionDetector::RepetitionDetector(Counting counting)
    : _configured(counting), _counting(counting == Counting::AUTO ? Counting::RULE : counting) {}

void RepetitionDetector::followSource(bool liveHardware) {
    if (_configured != Counting::AUTO)
        return;
    const Counting counting = liveHardware ? Counting::SMOOTHED : Counting::RULE;
    if (counting != _counting)
        _seen = 0;
    _counting = counting;
}

bool RepetitionDetector::addReading(double z, std::int64_t timeMs) {
    if (!std::isfinite(z))
        return false;
    if (_counting == Counting::RULE)
        return cross(z);
    return smooth(z, timeMs) && cross(_level);
}

bool RepetitionDetector::cross(double value) {
    _level = value;
    // The two steps run in this order on every reading; no value is both above ANGULO_MAX and below
    // ANGULO_MIN, so one reading completes at most one of them.
    if (_face == 1 && value > ANGULO_MAX) {
        _anguloMax = true;
        _face = 2;
    }
    if (_anguloMax && _face == 2 && value < ANGULO_MIN) {
        _face = 1;
        _anguloMax = false;
        return true;
    }
    return false;
}

bool RepetitionDetector::smooth(double z, std::int64_t timeMs) {
    // What the filter holds from before a long gap says nothing about now: start afresh.
    // Times that go backwards are a new session of the source (its clock restarted): the same.
    if (_seen == 3 && (timeMs - _lastMs > RESTART_GAP_MS || timeMs < _lastMs))
        _seen = 0;
    _window = {_window[1], _window[2], z};
    if (_seen < 3) {
        ++_seen;
        _lastMs = timeMs;
        if (_seen < 3)
            return false;
        _stage1 = _stage2 = medianOfThree(_window[0], _window[1], _window[2]);
        _level = _stage2;
        return true;
    }
    const double median = medianOfThree(_window[0], _window[1], _window[2]);
    // A reading stamped no later than the one before adds no time, and so moves no stage; the
    // median still takes it into its window.
    const double elapsedMs = double(std::max<std::int64_t>(0, timeMs - _lastMs));
    _lastMs = std::max(_lastMs, timeMs);
    const double weight = 1 - std::exp(-elapsedMs / TIME_CONSTANT_MS);
    _stage1 += weight * (median - _stage1);
    _stage2 += weight * (_stage1 - _stage2);
    _level = _stage2;
    return true;
}
