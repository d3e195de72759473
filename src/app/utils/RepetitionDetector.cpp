/*
 * Both addReading() forms meet in add(), which refuses bad values and late stamps, then hands z
 * straight to cross() or takes it through smoothed(). There the blow guard, the filter and the
 * settle watch can each end a reading's path, in that order. Only cross() moves the phase and
 * reports a repetition.
 */
#include "app/utils/RepetitionDetector.h"

#include <cmath>

#include "app/data/AppSettings.h"

namespace {

bool plausible(double value) {
    return std::isfinite(value) && std::abs(value) <= RepetitionDetector::MAX_G;
}

}  // namespace

RepetitionDetector::RepetitionDetector()
    : RepetitionDetector(AppSettings::getInstance().options().counting) {}

RepetitionDetector::RepetitionDetector(Counting counting)
    : _counting(counting == Counting::AUTO ? Counting::RULE : counting) {}

RepetitionDetector::Counting RepetitionDetector::countingFor(const platform::Accelerometer* source) {
    const Counting setting = AppSettings::getInstance().options().counting;
    if (setting != Counting::AUTO)
        return setting;
    return source && source->isHardware() ? Counting::SMOOTHED : Counting::RULE;
}

bool RepetitionDetector::addReading(const platform::AccelerometerReading& reading) {
    if (!plausible(reading.x) || !plausible(reading.y))
        return false;
    return add(reading, true);
}

bool RepetitionDetector::addReading(double z, std::int64_t timeMs) {
    // x and y are mere fillers: with `vector` false no magnitude is computed from them.
    return add({0, 0, z, timeMs}, false);
}

bool RepetitionDetector::add(const platform::AccelerometerReading& reading, bool vector) {
    // The value is judged first, so a refused one leaves _lastMs alone.
    if (!plausible(reading.z) || !inOrder(reading.timeMs))
        return false;
    if (_counting == Counting::RULE)
        return cross(reading.z, ANGULO_MAX);
    return smoothed(reading, vector);
}

bool RepetitionDetector::inOrder(std::int64_t timeMs) {
    const bool first = !_hasTime;
    const std::int64_t sinceMs = timeMs - _lastMs;
    // After a reading at 1000, stamps 750 to 999 are refused and 749 starts a new timeline; 1250
    // carries on and 1251 restarts the filter.
    if (!first && sinceMs < 0 && sinceMs >= -RESTART_GAP_MS)
        return false;
    // What the filter holds from before a long gap, or from another timeline, says nothing about now.
    if (!first && (sinceMs > RESTART_GAP_MS || sinceMs < 0)) {
        _filter.restart();
        _guard.restart();
    }
    _hasTime = true;
    _lastMs = timeMs;
    return true;
}

bool RepetitionDetector::smoothed(const platform::AccelerometerReading& reading, bool vector) {
    switch (_guard.check(reading, vector)) {
        // A dropped reading has already moved _lastMs, so a blow full of readings is no gap to
        // inOrder().
        case BlowGuard::Verdict::DROP:
            return false;
        case BlowGuard::Verdict::RESTART:
            _filter.restart();
            break;
        case BlowGuard::Verdict::TAKE:
            break;
    }
    if (!_filter.add(reading.z, reading.timeMs))
        return false;
    const double magnitude =
        vector ? std::sqrt(reading.x * reading.x + reading.y * reading.y + reading.z * reading.z) : -1;
    _settle.add(_filter.steady(), magnitude, reading.timeMs);
    // Until the phone settles, level() follows the filter but cross() is not run, so the phase is
    // still 1 when counting begins.
    if (!_settle.settled()) {
        _level = _filter.level();
        return false;
    }
    // The rise is thus a level above 0.08 here, against 0.1 for the rule.
    return cross(_filter.level(), ANGULO_MAX - PEAK_MARGIN_G);
}

bool RepetitionDetector::cross(double value, double riseAbove) {
    // With the rule, 0.12 enters phase 2, 0.05 changes nothing and -0.01 returns true.
    _level = value;
    // The two steps run in this order on every reading; no value is both above `riseAbove` and below
    // ANGULO_MIN, so one reading completes at most one of them.
    if (_face == 1 && value > riseAbove) {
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
