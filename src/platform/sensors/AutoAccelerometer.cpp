/*
 * Stands in for whichever source is in use and passes its readings on as its own. choose() walks
 * the candidates and use() switches to the result, moving both the readings subscription and the
 * watch for changes. A switch can come from the timer, from an explicit rescan() or from the
 * current source announcing a change. The first question asked, even a const one, makes the first
 * choice.
 */
#include "platform/sensors/AutoAccelerometer.h"

#include <utility>

namespace platform {

AutoAccelerometer::AutoAccelerometer(std::vector<Candidate> candidates,
                                     std::shared_ptr<Accelerometer> fallback)
    : _candidates(std::move(candidates)), _fallback(std::move(fallback)) {}

Accelerometer& AutoAccelerometer::source() const {
    if (!_current) {
        // The first choice: nothing was in use before it, so it is no change to announce.
        _current = choose();
        // The watcher must call a non-const method although this one is const, so an
        // AutoAccelerometer must not itself be declared const.
        auto* self = const_cast<AutoAccelerometer*>(this);
        _watching = _current->watch([self] { self->currentChanged(); });
    }
    return *_current;
}

AutoAccelerometer::~AutoAccelerometer() {
    stop();
}

std::shared_ptr<Accelerometer> AutoAccelerometer::choose() const {
    for (Candidate& candidate : _candidates) {
        // A source once made is kept even while unsupported, so later looks only rescan it; a
        // maker that gave nothing is called again only with `retry` set.
        if (!candidate.made && (!candidate.tried || candidate.retry)) {
            candidate.tried = true;
            candidate.made = candidate.make();
            if (candidate.made)
                candidate.made->setRequestedUpdateInterval(updateInterval());
        }
        if (!candidate.made)
            continue;
        candidate.made->rescan();
        if (candidate.made->isSupported())
            return candidate.made;
    }
    return _fallback;
}

void AutoAccelerometer::rescan() {
    use(choose());
}

void AutoAccelerometer::use(std::shared_ptr<Accelerometer> source) {
    // The usual outcome of the periodic look: the subscription stays as it is and no change is
    // announced.
    if (source == _current)
        return;
    _readings.end();
    _current = std::move(source);
    _watching = _current->watch([this] { currentChanged(); });
    if (_running)
        _readings = _current->subscribe([this](const AccelerometerReading& reading) { emit(reading); });
    changed();
}

void AutoAccelerometer::currentChanged() {
    // The source in use went away (a controller pulled out): the next one is taken at once.
    if (!_current->isSupported()) {
        auto next = choose();
        if (next != _current) {
            use(std::move(next));
            return;
        }
    }
    changed();
}

void AutoAccelerometer::start() {
    _running = true;
    rescan();
    // use() has already subscribed if rescan() switched source; when the source stayed the same it
    // returned early, and the subscription is made here.
    if (!_readings.active())
        _readings = _current->subscribe([this](const AccelerometerReading& reading) { emit(reading); });
    if (!_timer)
        _timer = Scheduler::instance().setInterval(RECHECK_MS, [this] { rescan(); });
}

void AutoAccelerometer::stop() {
    _running = false;
    _readings.end();
    if (_timer) {
        Scheduler::instance().cancel(_timer);
        _timer = 0;
    }
}

void AutoAccelerometer::intervalChanged() {
    _fallback->setRequestedUpdateInterval(updateInterval());
    // Sources not in use get the interval too, so a later switch needs no update; those made
    // afterwards get it in choose().
    for (Candidate& candidate : _candidates)
        if (candidate.made)
            candidate.made->setRequestedUpdateInterval(updateInterval());
}

}  // namespace platform
