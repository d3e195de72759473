#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/utils/storage/BasicData.h"
#include "app/utils/storage/RegistroPeso.h"
#include "app/utils/storage/RegistroSerie.h"
#include "app/utils/storage/ReporteEntry.h"

namespace platform {
class KeyValueStore;
class RecordTable;
}  // namespace platform

// Everything the app keeps about its user between runs, mirrored from the persistent store
// "tornevik". All keys but the series and the weigh-ins are read once when the singleton is made
// and then served from memory; the series and weigh-ins stay in their tables (HistoryTables) and
// are read a page or a sum at a time. Every write changes memory and the store and flushes the
// store before returning.
//
// Keys and values (records are JSON objects by field name):
//   controlSeries  list of RegistroSerie      controlPeso   list of RegistroPeso
//   logros         list of ten booleans       loginMethod   "facebook" / "email"
//   cantRutinas    routine screens started    registroDias  intro screens started
//   pesoIdeal      goal weight (-1: none)     pesoActual    current weight (absent: NaN)
//   subirOBajar    "s" (goal above) / "b"     basicData     one BasicData
//
// Which store: the program entry hands it over before the first getInstance(), with useStore()
// (a store it opened and keeps open, e.g. at platform::Settings::storePath) or useStorePath()
// (LocalStorage opens and owns the file). With neither, the store is opened at
// platform::KeyValueStore::defaultPath(). When the file cannot be opened (in use by another
// instance, no permission) the app runs on an in-memory store and logs an "Error".
//
// A flush the disk refuses is logged as an "Error" on the console; the value stays changed in
// memory and the store retries the write with the next flush.
class LocalStorage {
public:
    static LocalStorage& getInstance();

    // Start-up hooks; they take effect at the next creation of the singleton.
    // The store is not owned and must outlive the singleton.
    static void useStore(platform::KeyValueStore* store);
    static void useStorePath(const std::string& path);
    // Drops the singleton (closing a store it owns), so that the next getInstance() loads afresh,
    // as a new run of the app would. For tests and the scenario driver.
    static void resetInstance();
    // Writes what the store still holds unwritten (a write the disk refused) when the store is
    // open; the app calls it when it goes to the background, where it may be ended unasked.
    static void flushOpen();

    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;
    ~LocalStorage();

    // Login method: "facebook", "email" or "" when never set.
    const std::string& loginMethod() const { return _loginMethod; }
    void setLoginMethod(const std::string& method);

    bool existBasicData() const { return _basicData.has_value(); }
    const std::optional<BasicData>& getBasicData() const { return _basicData; }
    void setBasicData(double peso, const std::string& email, const std::string& fecha);

    // The live flag list (flag n - 1 belongs to achievement n), not a copy.
    std::vector<bool>& getLogros() { return _logros; }
    void saveLogros(const std::vector<bool>& logros);

    void setSerie(std::int32_t repeticiones, std::int32_t tiempo, const std::string& fecha);
    std::int64_t cantSeries() const;
    // Seven entries, six days ago first and today last, each with the sum of the repetitions of
    // the series filed under that day's date text (0 for a day without series).
    std::vector<ReporteEntry> getReporteRepeticiones() const;
    // Sum of the repetitions of all series (saturating at the 32-bit maximum).
    std::int32_t cantRepeticiones() const;

    // The history, a page at a time: the latest date first and, within a day, the last added
    // first. Each record carries its id for the changes below.
    std::vector<RegistroSerie> historialSeries(std::int64_t limit, std::int64_t offset) const;
    std::vector<RegistroPeso> historialPesos(std::int64_t limit, std::int64_t offset) const;
    // Which way a read goes on from a place (fecha, id) of that order, the place itself excluded.
    enum class Sentido {
        ANTIGUOS,  // towards the oldest: earlier dates, and within the place's day smaller ids
        RECIENTES  // towards the latest: later dates, and within the day greater ids
    };
    // Up to `limit` records from the place on, the nearest first, at a cost that does not grow
    // with the history.
    std::vector<RegistroSerie> historialSeries(const std::string& fecha, std::int64_t id, Sentido sentido,
                                               std::int64_t limit) const;
    std::vector<RegistroPeso> historialPesos(const std::string& fecha, std::int64_t id, Sentido sentido,
                                             std::int64_t limit) const;
    // The days with a series or a weigh-in.
    std::int64_t cantDiasHistorial() const;
    // Corrects or deletes a stored record by id; false (logged) when there is none or the store
    // refuses the write. A corrected weight is filed as setPeso() files one. A change of the
    // weigh-ins (here and in restaurarPeso) makes the latest one left the current weight, in the
    // same durable write; with none left the current weight stays as it was.
    bool corregirSerie(std::int64_t id, std::int32_t repeticiones, std::int32_t tiempo);
    bool borrarSerie(std::int64_t id);
    bool corregirPeso(std::int64_t id, double peso);
    bool borrarPeso(std::int64_t id);
    // Puts a deleted record back under its old id and in its old place.
    bool restaurarSerie(const RegistroSerie& serie);
    bool restaurarPeso(const RegistroPeso& registro);

    void saveStartRutina();
    std::int32_t cantRutinas() const { return _cantRutinas; }
    void saveDia();
    std::int32_t cantDias() const { return _registroDias; }

    void setPesoActual(double peso);
    double getPesoActual() const { return _pesoActual; }
    void setPesoIdeal(double peso);
    double getPesoIdeal() const { return _pesoIdeal; }
    // "s" when the goal is above the current weight, "b" when at or below it.
    void setSubirBajar(const std::string& direction);
    const std::optional<std::string>& getSubirBajar() const { return _subirOBajar; }
    // "s": current >= goal; "b": current <= goal; no direction, another text or no current
    // weight: false.
    bool llegoPesoIdeal() const;
    // True while no goal weight was set.
    bool pedirPesoIdeal() const;

    // Files a weigh-in (the weight cut to a whole number, see RegistroPeso).
    void setPeso(double peso, const std::string& fecha);
    // A weigh-in of today, as the user gives one: the current weight and a filed weigh-in.
    void anotarPeso(double peso);
    std::int64_t cantPesos() const;
    // The last (at most) seven weigh-ins added, newest first, as {fecha, peso} entries.
    std::vector<ReporteEntry> getReportePeso() const;
    // A monthly weigh-in is due: there is none yet, or the last one added is dated 30 or more
    // calendar days before today. A last weigh-in whose date text cannot be read gives false.
    bool pedirPeso() const;

    // The signed-in social-network user, for this run only (never stored).
    std::string fbName;
    std::string fbId;

    // The store key names.
    static constexpr const char* KEY_SERIES = "controlSeries";
    static constexpr const char* KEY_PESO = "controlPeso";
    static constexpr const char* KEY_LOGROS = "logros";
    static constexpr const char* KEY_LOGIN_METHOD = "loginMethod";
    static constexpr const char* KEY_CANT_RUTINAS = "cantRutinas";
    static constexpr const char* KEY_REGISTRO_DIAS = "registroDias";
    static constexpr const char* KEY_PESO_IDEAL = "pesoIdeal";
    static constexpr const char* KEY_PESO_ACTUAL = "pesoActual";
    static constexpr const char* KEY_SUBIR_O_BAJAR = "subirOBajar";
    static constexpr const char* KEY_BASIC_DATA = "basicData";
    static constexpr std::int32_t TOTAL_LOGROS = 10;
    static constexpr std::int32_t DIAS_ENTRE_PESOS = 30;

private:
    explicit LocalStorage(platform::KeyValueStore* store, std::unique_ptr<platform::KeyValueStore> owned);
    static std::unique_ptr<LocalStorage> create();
    void load();
    // Sets the key (absent for null) and flushes, logging a refused write or flush.
    void write(const std::string& key, const nlohmann::json& value);
    platform::RecordTable* table(const char* key) const;
    // Runs a change of the weigh-ins that leaves `latest` as the latest weight (none: unchanged).
    bool changePesos(const char* operation, std::optional<std::int32_t> latest,
                     const std::function<bool()>& change);
    // Sets the current weight in memory and in the store's pending changes.
    void stagePesoActual(double peso);
    // Logs a change the table refused and forgets the cached total; returns `done`.
    bool changed(const char* key, const char* operation, bool done);

    platform::KeyValueStore* _store = nullptr;
    std::unique_ptr<platform::KeyValueStore> _ownedStore;
    // The sum of all repetitions, taken from the table when first asked for.
    mutable std::optional<std::int64_t> _totalRepeticiones;
    std::vector<bool> _logros;
    std::string _loginMethod;
    std::int32_t _cantRutinas = 0;
    std::int32_t _registroDias = 0;
    double _pesoIdeal = -1;
    double _pesoActual;
    std::optional<std::string> _subirOBajar;
    std::optional<BasicData> _basicData;
};
