/*
 * Holds the titles and unlock conditions by achievement number, without any state of its own:
 * cumple() compares the storage's current counters with fixed thresholds on each call.
 */
#include "app/logros/LogrosReglas.h"

#include <array>

#include "app/utils/storage/LocalStorage.h"

namespace {

// Position n - 1 is achievement n. A list with fewer entries would still compile but leave null
// pointers at its end, which titulo() cannot turn into a string.
const std::array<const char*, LogrosReglas::TOTAL> TITULOS = {
    "1000 REPETICIONES",
    "10.000 REPETICIONES",
    "50.000 REPETICIONES",
    "50 DIAS DE USO",
    "150 DIAS DE USO",
    "300 DIAS DE USO",
    "50 REPETICIONES DE RUTINAS",
    "100 REPETICIONES DE RUTINAS",
    "1000 REPETICIONES DE RUTINAS",
    "PESO IDEAL",
};

}  // namespace

std::string LogrosReglas::titulo(std::int32_t n) {
    return n >= 1 && n <= TOTAL ? TITULOS[n - 1] : "";
}

// Thresholds are inclusive and independent: 10000 repetitions satisfy rules 1 and 2, but not 3.
bool LogrosReglas::cumple(std::int32_t n, const LocalStorage& storage) {
    switch (n) {
        case 1:
            return storage.cantRepeticiones() >= 1000;
        case 2:
            return storage.cantRepeticiones() >= 10000;
        case 3:
            return storage.cantRepeticiones() >= 50000;
        case 4:
            return storage.cantDias() >= 50;
        case 5:
            return storage.cantDias() >= 150;
        case 6:
            return storage.cantDias() >= 300;
        case 7:
            return storage.cantRutinas() >= 50;
        case 8:
            return storage.cantRutinas() >= 100;
        case 9:
            return storage.cantRutinas() >= 1000;
        case 10:
            return storage.llegoPesoIdeal();
        default:
            return false;
    }
}
