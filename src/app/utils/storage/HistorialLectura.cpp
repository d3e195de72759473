#include "app/utils/storage/HistorialLectura.h"

#include <limits>

#include "app/utils/storage/LocalStorage.h"

namespace {

using Entrada = HistorialLectura::Entrada;
using Sentido = LocalStorage::Sentido;

constexpr std::int64_t LOWEST_ID = std::numeric_limits<std::int64_t>::min();
// Above every id the store gives out, so that a bound at it takes in all of a day's weigh-ins.
constexpr std::int64_t HIGHEST_ID = std::numeric_limits<std::int64_t>::max();

Entrada ofSerie(const RegistroSerie& serie) {
    Entrada entrada;
    entrada.serie = serie;
    return entrada;
}

Entrada ofPeso(const RegistroPeso& peso) {
    Entrada entrada;
    entrada.esSerie = false;
    entrada.peso = peso;
    return entrada;
}

// Both lists come nearest first in the direction read; the merge keeps that and takes `limit`.
std::vector<Entrada> merge(const std::vector<RegistroSerie>& series, const std::vector<RegistroPeso>& pesos,
                           bool forward, std::int64_t limit) {
    std::vector<Entrada> merged;
    std::size_t s = 0, p = 0;
    while ((s < series.size() || p < pesos.size()) && std::int64_t(merged.size()) < limit) {
        bool takeSerie = p == pesos.size();
        if (!takeSerie && s < series.size()) {
            const Entrada serie = ofSerie(series[s]), peso = ofPeso(pesos[p]);
            takeSerie =
                forward ? HistorialLectura::precede(serie, peso) : HistorialLectura::precede(peso, serie);
        }
        merged.push_back(takeSerie ? ofSerie(series[s++]) : ofPeso(pesos[p++]));
    }
    return merged;
}

// A day's series all precede its weigh-ins: from a weigh-in the series bound takes in none of its
// day's series on the far side, and from a series the weigh-ins bound takes in all of its day's.
std::vector<Entrada> around(const Entrada& place, Sentido sentido, std::int64_t limit) {
    const LocalStorage& storage = LocalStorage::getInstance();
    const std::int64_t serieId = place.esSerie ? place.id() : LOWEST_ID;
    const std::int64_t pesoId = place.esSerie ? HIGHEST_ID : place.id();
    return merge(storage.historialSeries(place.fecha(), serieId, sentido, limit),
                 storage.historialPesos(place.fecha(), pesoId, sentido, limit), sentido == Sentido::ANTIGUOS,
                 limit);
}

}  // namespace

bool HistorialLectura::precede(const Entrada& a, const Entrada& b) {
    if (a.fecha() != b.fecha())
        return a.fecha() > b.fecha();
    if (a.esSerie != b.esSerie)
        return a.esSerie;
    return a.id() > b.id();
}

std::vector<Entrada> HistorialLectura::primeras(std::int64_t limit) {
    const LocalStorage& storage = LocalStorage::getInstance();
    return merge(storage.historialSeries(limit, 0), storage.historialPesos(limit, 0), true, limit);
}

std::vector<Entrada> HistorialLectura::ultimas(std::int64_t limit) {
    // No date text sorts below the empty one: the place ("", lowest id) lies past the last entry,
    // and reading towards the latest from there starts with it.
    const LocalStorage& storage = LocalStorage::getInstance();
    return merge(storage.historialSeries("", LOWEST_ID, Sentido::RECIENTES, limit),
                 storage.historialPesos("", LOWEST_ID, Sentido::RECIENTES, limit), false, limit);
}

std::vector<Entrada> HistorialLectura::siguientes(const Entrada& place, std::int64_t limit) {
    return around(place, Sentido::ANTIGUOS, limit);
}

std::vector<Entrada> HistorialLectura::previas(const Entrada& place, std::int64_t limit) {
    return around(place, Sentido::RECIENTES, limit);
}

std::int64_t HistorialLectura::cantidad() {
    const LocalStorage& storage = LocalStorage::getInstance();
    return storage.cantSeries() + storage.cantPesos();
}

std::int64_t HistorialLectura::dias() {
    return LocalStorage::getInstance().cantDiasHistorial();
}
