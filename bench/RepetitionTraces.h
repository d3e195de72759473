#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Synthetic accelerometer traces of a training series with a known number of repetitions, for
// measuring how well a repetition detector counts and how soon.
//
// The phone rides on the exercise device, close to upright: the z axis rests at a level between
// -0.25 and -0.06 g and, for each repetition, rises smoothly (a raised cosine) to a peak and falls
// back; gravity's remainder lies in the screen's plane (y, or x and y for a phone mounted turned).
// A trace holds 3 to 40 repetitions at a tempo of its own (each within 15 % of it, the motion taking
// 60 to 95 % of it and a rest the remainder), a slow drift of the rest level, and a rest of 0.5 to
// 2 s before the first and after the last. Every repetition clears the detector's thresholds (0.1
// and 0 g): by 0.05 g at least, or just (peaks of 0.10 to 0.12 g) in the shallow kind, so the true
// count is never in doubt. Each trace also keeps the times at which its clean signal falls below 0,
// for measuring how long a detector takes to count.
//
// The kinds (one impairment each, on top of what a real phone on a moving device sees unless said):
// - clean: 50 Hz exactly, a trace of noise.
// - noisy: the harsh case: 50 to 100 Hz with up to ±30 % jitter per interval, up to 5 % of readings
//   dropped and sometimes a gap of 100 to 300 ms, Gaussian noise of 0.01 to 0.05 g, hand tremor at
//   8 to 12 Hz of up to 0.06 g, and 2 to 10 single-reading spikes a minute of 0.3 to 1.5 g.
// - the others start from a real phone: 50 to 100 Hz with up to ±15 % jitter, up to 2 % dropped,
//   a gap sometimes, noise of 0.005 to 0.02 g, tremor up to 0.03 g, up to 3 spikes a minute, and a
//   calibration error of up to ±3 % of the magnitude. Then:
//   handling: the phone is put on the device for 1 to 2 s at the start, a 1 to 6 Hz swing of
//     orientation with the hand's own acceleration, from wherever it was (lying on a table, held);
//     the user starts once it has lain still for 0.8 to 2.5 s.
//   knocks: 3 to 12 one-sided blows a minute of 2 to 4 g in any direction over 1 to 3 readings.
//   shallow: every peak between 0.10 and 0.12 g (0.105 to 0.12 once in ten).
//   slow, fast: repetitions of 3 to 5 s, of 0.6 to 0.9 s.
//   rests: one to three rests of 2 to 10 s within the set.
//   angled: the phone turned 20 to 70° in its mount and a rest level that drifts steadily by up to
//     0.04 g over the set.
//   20 Hz, 30 Hz, 200 Hz: that rate with ±10 % jitter.
//   bursts: readings taken at 50 to 100 Hz but stamped in groups of 2 to 8 with the time their group
//     arrived, 5 to 60 ms after the last of them was taken, as a phone over the network delivers them.
// The same seed and kind give the same trace.
class RepetitionTraces {
public:
    enum class Kind {
        CLEAN,
        NOISY,
        HANDLING,
        KNOCKS,
        SHALLOW,
        SLOW,
        FAST,
        RESTS,
        ANGLED,
        HZ20,
        HZ30,
        HZ200,
        BURSTS
    };

    static constexpr Kind KINDS[] = {Kind::CLEAN, Kind::NOISY, Kind::HANDLING, Kind::KNOCKS, Kind::SHALLOW,
                                     Kind::SLOW,  Kind::FAST,  Kind::RESTS,    Kind::ANGLED, Kind::HZ20,
                                     Kind::HZ30,  Kind::HZ200, Kind::BURSTS};

    static const char* name(Kind kind) {
        static const char* const NAMES[] = {"clean", "noisy",  "handling", "knocks", "shallow",
                                            "slow",  "fast",   "rests",    "angled", "20 Hz",
                                            "30 Hz", "200 Hz", "bursts"};
        return NAMES[int(kind)];
    }

    struct Reading {
        double x, y, z;
        std::int64_t timeMs;
    };
    struct Trace {
        std::vector<Reading> readings;
        int repetitions = 0;
        // When each repetition's clean signal falls below 0, in ms from the start.
        std::vector<double> fallsMs;
    };

    static Trace make(std::uint32_t seed, Kind kind) { return Maker(seed, kind).make(); }

private:
    struct Repetition {
        double start, motion, peak;
    };

    class Maker {
    public:
        Maker(std::uint32_t seed, Kind kind)
            : _random(seed ^ (std::uint32_t(kind) * 0x9E3779B9u)), _kind(kind) {}

        Trace make() {
            planSeries();
            planImpairments();
            Trace trace;
            trace.repetitions = int(_repetitions.size());
            for (const Repetition& r : _repetitions)
                trace.fallsMs.push_back(1000 * fallBelowZero(r));
            sample(trace);
            return trace;
        }

    private:
        double uniform(double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(_random);
        }
        bool chance(double p) { return uniform(0, 1) < p; }
        bool is(Kind kind) const { return _kind == kind; }
        bool realPhone() const { return !is(Kind::CLEAN) && !is(Kind::NOISY); }

        void planSeries() {
            const int count = std::uniform_int_distribution<int>(3, is(Kind::SLOW) ? 15 : 40)(_random);
            double low = 1.0, high = 2.6;
            if (is(Kind::SLOW))
                low = 3.0, high = 5.0;
            if (is(Kind::FAST))
                low = 0.6, high = 0.9;
            const double tempo = uniform(low, high);
            _restLevel = uniform(-0.25, -0.06);
            _drift = std::min(0.03, -0.05 - _restLevel);  // keeps the rest below -0.05
            _driftHz = uniform(0.05, 0.2);
            _driftPhase = uniform(0, 2 * M_PI);
            double t = uniform(0.5, 2.0);
            if (is(Kind::HANDLING)) {
                _handlingEnd = uniform(1.0, 2.0);
                t = _handlingEnd + uniform(0.8, 2.5);
            }
            std::vector<int> restsAfter;
            if (is(Kind::RESTS))
                for (int i = std::uniform_int_distribution<int>(1, 3)(_random); i > 0; --i)
                    restsAfter.push_back(std::uniform_int_distribution<int>(0, count - 2)(_random));
            for (int i = 0; i < count; ++i) {
                const double period = std::clamp(tempo * uniform(0.85, 1.15), low, high);
                const double motion = period * uniform(0.6, 0.95);
                const double peak = is(Kind::SHALLOW)
                                        ? (chance(0.1) ? uniform(0.105, 0.12) : uniform(0.10, 0.12))
                                        : uniform(0.2, 0.6);
                _repetitions.push_back({t, motion, std::max(peak, 0.1005)});
                t += period;
                for (int after : restsAfter)
                    if (after == i)
                        t += uniform(2, 10);
            }
            _end = t + uniform(0.5, 2.0);
            if (is(Kind::ANGLED)) {
                _restLevel = uniform(-0.2, -0.07);
                _drift = 0;
                _steadyDrift = std::clamp(uniform(-0.04, 0.04), -0.2 - _restLevel, -0.05 - _restLevel) / _end;
                _turn = uniform(20, 70) * M_PI / 180 * (chance(0.5) ? 1 : -1);
            }
        }

        void planImpairments() {
            const bool noisy = is(Kind::NOISY);
            const bool real = realPhone();
            _rateHz = noisy || real ? uniform(50, 100) : 50;
            _jitter = noisy ? uniform(0, 0.3) : real ? uniform(0, 0.15) : 0;
            if (is(Kind::HZ20) || is(Kind::HZ30) || is(Kind::HZ200)) {
                _rateHz = is(Kind::HZ20) ? 20 : is(Kind::HZ30) ? 30 : 200;
                _jitter = 0.1;
            }
            _dropRate = noisy ? uniform(0, 0.05) : real ? uniform(0, 0.02) : 0;
            _noise = noisy ? uniform(0.01, 0.05) : real ? uniform(0.005, 0.02) : 0.002;
            _tremor = noisy ? uniform(0, 0.06) : real ? uniform(0, 0.03) : 0;
            _tremorHz = uniform(8, 12);
            _tremorPhase = uniform(0, 2 * M_PI);
            _spikeRate = (noisy ? uniform(2, 10) : real ? uniform(0, 3) : 0) / 60;
            _gapAt = (noisy || real) && chance(0.3) ? uniform(0, _end) : -1;
            _gapLength = uniform(0.1, 0.3);
            _scale = real ? uniform(0.97, 1.03) : 1;
            _knockRate = is(Kind::KNOCKS) ? uniform(3, 12) / 60 : 0;
            if (is(Kind::HANDLING)) {
                _swingHz = uniform(1, 6);
                _swing = uniform(0.2, 0.8);
                _swingPhase = uniform(0, 2 * M_PI);
                _handStart = uniform(-0.3, 1.0);
                _handAcceleration = uniform(0.05, 0.4);
                _handHz = uniform(2, 8);
            }
        }

        // The raised cosine of one repetition, 0 outside it and 1 at its top.
        static double rise(const Repetition& r, double at) {
            if (at < r.start || at >= r.start + r.motion)
                return 0;
            return (1 - std::cos(2 * M_PI * (at - r.start) / r.motion)) / 2;
        }

        double restAt(double at) const {
            return _restLevel + _drift * std::sin(2 * M_PI * _driftHz * at + _driftPhase) + _steadyDrift * at;
        }

        // The z axis of the motion alone, without the hand or the impairments.
        double clean(double at) const {
            const double rest = restAt(at);
            for (const Repetition& r : _repetitions)
                if (at >= r.start && at < r.start + r.motion)
                    return rest + (r.peak - rest) * rise(r, at);
            return rest;
        }

        double fallBelowZero(const Repetition& r) const {
            // The fall is in the second half of the motion; 0.1 ms steps are finer than any reading.
            for (double at = r.start + r.motion / 2; at < r.start + r.motion; at += 1e-4)
                if (clean(at) < 0)
                    return at;
            return r.start + r.motion;
        }

        // Gravity in the phone's axes, its z axis at `z`, turned in the mount by `_turn`.
        Reading gravity(double z) const {
            z = std::clamp(z, -1.0, 1.0);
            const double inPlane = std::sqrt(1 - z * z);
            return {inPlane * std::sin(_turn), inPlane * std::cos(_turn), z, 0};
        }

        // While the phone is being put on the device: a decaying swing from where the hand held it,
        // and the hand's own acceleration on every axis.
        Reading handled(double at) {
            Reading g = gravity(clean(at));
            if (at >= _handlingEnd)
                return g;
            const double left = 1 - at / _handlingEnd;
            const double z = clean(at) + (_handStart - clean(at)) * left * left +
                             _swing * left * std::sin(2 * M_PI * _swingHz * at + _swingPhase);
            g = gravity(z);
            const double hand = _handAcceleration * left;
            g.x += hand * std::sin(2 * M_PI * _handHz * at);
            g.y += hand * std::sin(2 * M_PI * _handHz * 1.3 * at + 1);
            g.z += hand * std::sin(2 * M_PI * _handHz * 0.7 * at + 2);
            return g;
        }

        void sample(Trace& trace) {
            std::normal_distribution<double> gauss(0, _noise);
            int knockLeft = 0;
            Reading knock{};
            for (double at = 0; at < _end;) {
                const double interval = 1 / _rateHz;
                const bool inGap = _gapAt >= 0 && at >= _gapAt && at < _gapAt + _gapLength;
                if (!inGap && !chance(_dropRate)) {
                    Reading r = handled(at);
                    const double tremor = _tremor * std::sin(2 * M_PI * _tremorHz * at + _tremorPhase);
                    r.x = _scale * r.x + gauss(_random);
                    r.y = _scale * r.y + gauss(_random);
                    r.z = _scale * r.z + gauss(_random) + tremor;
                    if (chance(_spikeRate * interval))
                        r.z += (chance(0.5) ? 1 : -1) * uniform(0.3, 1.5);
                    if (knockLeft == 0 && chance(_knockRate * interval)) {
                        knockLeft = std::uniform_int_distribution<int>(1, 3)(_random);
                        knock = randomDirection(uniform(2, 4));
                    }
                    if (knockLeft > 0) {
                        --knockLeft;
                        r.x += knock.x, r.y += knock.y, r.z += knock.z;
                    }
                    r.timeMs = std::int64_t(std::llround(at * 1000));
                    trace.readings.push_back(r);
                }
                at += (1 + uniform(-_jitter, _jitter)) * interval;
            }
            if (is(Kind::BURSTS))
                stampInGroups(trace.readings);
        }

        // Each group of readings gets the time it arrives: after its last reading was taken.
        void stampInGroups(std::vector<Reading>& readings) {
            std::int64_t previous = 0;
            for (std::size_t first = 0; first < readings.size();) {
                const std::size_t size = std::size_t(std::uniform_int_distribution<int>(2, 8)(_random));
                const std::size_t end = std::min(readings.size(), first + size);
                const std::int64_t arrival =
                    std::max(previous, readings[end - 1].timeMs + std::int64_t(uniform(5, 60)));
                for (std::size_t i = first; i < end; ++i)
                    readings[i].timeMs = arrival;
                previous = arrival;
                first = end;
            }
        }

        Reading randomDirection(double length) {
            const double z = uniform(-1, 1);
            const double angle = uniform(0, 2 * M_PI);
            const double r = std::sqrt(1 - z * z);
            return {length * r * std::cos(angle), length * r * std::sin(angle), length * z, 0};
        }

        std::mt19937 _random;
        Kind _kind;
        std::vector<Repetition> _repetitions;
        double _end = 0;
        double _restLevel = 0, _drift = 0, _driftHz = 0, _driftPhase = 0, _steadyDrift = 0, _turn = 0;
        double _rateHz = 50, _jitter = 0, _dropRate = 0, _noise = 0, _tremor = 0, _tremorHz = 10,
               _tremorPhase = 0;
        double _spikeRate = 0, _gapAt = -1, _gapLength = 0, _scale = 1, _knockRate = 0;
        double _handlingEnd = 0, _swingHz = 0, _swing = 0, _swingPhase = 0, _handStart = 0;
        double _handAcceleration = 0, _handHz = 0;
    };
};
