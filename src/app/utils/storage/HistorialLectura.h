#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/utils/storage/RegistroPeso.h"
#include "app/utils/storage/RegistroSerie.h"

// The series and weigh-ins of the store in the one order the history shows them: the latest date
// first; within a day the series before the weigh-ins, and of each the last saved first. They are
// read a few at a time from any entry on, through the tables' date index, so that a reader never
// holds the whole history and a read costs the same with twenty years of it as with a week.
class HistorialLectura {
public:
    // One entry: a series or a weigh-in.
    struct Entrada {
        bool esSerie = true;
        RegistroSerie serie;
        RegistroPeso peso;
        const std::string& fecha() const { return esSerie ? serie.fecha : peso.fecha; }
        std::int64_t id() const { return esSerie ? serie.id : peso.id; }
    };

    // Whether `a` comes before `b` in the order.
    static bool precede(const Entrada& a, const Entrada& b);
    // The first `limit` entries, the first one first.
    static std::vector<Entrada> primeras(std::int64_t limit);
    // The last `limit` entries, the last one first.
    static std::vector<Entrada> ultimas(std::int64_t limit);
    // Up to `limit` entries that follow `place` (towards the oldest), the nearest first. The
    // place need not be stored any more: a reader goes on from an entry just deleted.
    static std::vector<Entrada> siguientes(const Entrada& place, std::int64_t limit);
    // Up to `limit` entries that precede `place` (towards the latest), the nearest first.
    static std::vector<Entrada> previas(const Entrada& place, std::int64_t limit);
    static std::int64_t cantidad();
    // The days with at least one entry.
    static std::int64_t dias();
};
