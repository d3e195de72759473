#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Synthetic accelerometer traces of a training series with a known number of repetitions, for
// measuring how well a repetition detector counts.
//
// The phone rides on the exercise device: z rests at a level between -0.25 and -0.06 g and, for
// each repetition, rises smoothly (a raised cosine) to a peak between 0.2 and 0.6 g and falls back.
// A trace holds 3 to 40 repetitions of 1 to 2.6 s each (a tempo per trace, each repetition within
// 15 % of it, the motion taking 60 to 95 % of it and a rest the remainder), a slow drift of the rest
// level, and a rest of 0.5 to 2 s before the first and after the last. Every repetition clears both
// thresholds of the detector (0.1 and 0 g) by at least 0.05 g, so the true count is never in doubt.
//
// Clean traces are sampled at exactly 50 Hz with a trace of noise. Noisy traces add what a phone on
// a moving device sees: a sample rate of 50 to 100 Hz with up to ±30 % jitter per interval, up to
// 5 % of readings dropped and sometimes a gap of 100 to 300 ms, Gaussian noise of 0.01 to 0.05 g,
// hand tremor at 8 to 12 Hz of up to 0.06 g, and 2 to 10 single-reading spikes a minute of 0.3 to
// 1.5 g either way. The same seed gives the same trace.
class RepetitionTraces {
public:
    struct Reading {
        double z;
        std::int64_t timeMs;
    };
    struct Trace {
        std::vector<Reading> readings;
        int repetitions = 0;
    };

    static Trace make(std::uint32_t seed, bool noisy) {
        std::mt19937 random(seed);
        auto uniform = [&random](double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(random);
        };
        auto chance = [&](double p) { return uniform(0, 1) < p; };

        // The clean motion: rest levels and peaks per repetition, on a timeline in seconds.
        struct Repetition {
            double start, motion, rest, peak;
        };
        Trace trace;
        trace.repetitions = std::uniform_int_distribution<int>(3, 40)(random);
        const double tempo = uniform(1.0, 2.6);
        const double restLevel = uniform(-0.25, -0.06);
        const double drift = std::min(0.03, -0.05 - restLevel);  // keeps the rest below -0.05
        const double driftHz = uniform(0.05, 0.2);
        const double driftPhase = uniform(0, 2 * M_PI);
        std::vector<Repetition> repetitions;
        double t = uniform(0.5, 2.0);
        for (int i = 0; i < trace.repetitions; ++i) {
            const double period = std::clamp(tempo * uniform(0.85, 1.15), 1.0, 2.6);
            const double motion = period * uniform(0.6, 0.95);
            repetitions.push_back({t, motion, period - motion, uniform(0.2, 0.6)});
            t += period;
        }
        const double end = t + uniform(0.5, 2.0);
        auto clean = [&](double at) {
            double z = restLevel + drift * std::sin(2 * M_PI * driftHz * at + driftPhase);
            for (const Repetition& r : repetitions) {
                if (at >= r.start && at < r.start + r.motion) {
                    const double rise = (1 - std::cos(2 * M_PI * (at - r.start) / r.motion)) / 2;
                    return z + (r.peak - z) * rise;
                }
            }
            return z;
        };

        // Sampling and the impairments.
        const double rateHz = noisy ? uniform(50, 100) : 50;
        const double jitter = noisy ? uniform(0, 0.3) : 0;
        const double dropRate = noisy ? uniform(0, 0.05) : 0;
        const double noise = noisy ? uniform(0.01, 0.05) : 0.002;
        const double tremor = noisy ? uniform(0, 0.06) : 0;
        const double tremorHz = uniform(8, 12);
        const double tremorPhase = uniform(0, 2 * M_PI);
        const double spikeRate = noisy ? uniform(2, 10) / 60 : 0;  // per second
        double gapAt = noisy && chance(0.3) ? uniform(0, end) : -1;
        const double gapLength = uniform(0.1, 0.3);
        std::normal_distribution<double> gauss(0, noise);
        for (double at = 0; at < end;) {
            const bool inGap = gapAt >= 0 && at >= gapAt && at < gapAt + gapLength;
            if (!inGap && !chance(dropRate)) {
                double z =
                    clean(at) + gauss(random) + tremor * std::sin(2 * M_PI * tremorHz * at + tremorPhase);
                const double interval = 1 / rateHz;
                if (chance(spikeRate * interval))
                    z += (chance(0.5) ? 1 : -1) * uniform(0.3, 1.5);
                trace.readings.push_back({z, std::int64_t(std::llround(at * 1000))});
            }
            at += (1 + uniform(-jitter, jitter)) / rateHz;
        }
        return trace;
    }
};
