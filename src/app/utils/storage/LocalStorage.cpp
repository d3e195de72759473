/*
 * Keeps the user's data in one object, made on first use, that holds the single values in memory
 * and leaves series and weigh-ins in the store's tables. create() picks the store, and load() then
 * copies the single values out of it, so their getters never read the store again. Their setters
 * change the member first and then set and flush through write(). Table changes end in changed(),
 * which logs a refusal and drops the cached repetition total. Corrections, deletions and restores
 * of weigh-ins go through changePesos(), so that the current weight moves with them.
 */
#include "app/utils/storage/LocalStorage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/utils/DateUtils.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/JsonFields.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/RecordTable.h"
#include "platform/time/LocalDate.h"

namespace {

std::unique_ptr<LocalStorage> instance;
// Read only by create(), so handing over a store or a path does nothing to a singleton that
// already exists.
platform::KeyValueStore* handedStore = nullptr;
std::string handedPath;

// The store cannot hold not-a-number or infinity: the key is then removed, which reads back as
// "no current weight", the same as the value in memory compares.
nlohmann::json storedWeight(double peso) {
    return std::isfinite(peso) ? nlohmann::json(peso) : nlohmann::json();
}

void logError(const std::string& operation, const std::string& message) {
    Q3VX_Console::getInstance().addLog("LocalStorage::" + operation, message,
                                       Q3VX_ConsoleMessageTypes::ERROR);
}

}  // namespace

LocalStorage& LocalStorage::getInstance() {
    if (!instance) {
        instance = create();
    }
    return *instance;
}

void LocalStorage::useStore(platform::KeyValueStore* store) {
    handedStore = store;
    handedPath.clear();
}

void LocalStorage::useStorePath(const std::string& path) {
    // create() looks at the handed store first, so a path would be ignored while one is still set.
    handedStore = nullptr;
    handedPath = path;
}

void LocalStorage::resetInstance() {
    instance.reset();
}

void LocalStorage::flushOpen() {
    // Looks at `instance` directly, because getInstance() would create the singleton and open a
    // store only to find nothing to flush.
    if (!instance || !instance->_store || !instance->_store->hasPendingChanges()) {
        return;
    }
    if (!instance->_store->flush()) {
        logError("flushOpen", "the store refused a write: " + instance->_store->lastError() +
                                  "; it is retried with the next write");
    }
}

std::unique_ptr<LocalStorage> LocalStorage::create() {
    if (handedStore != nullptr) {
        // The empty owner means that destroying the singleton leaves the handed store open for
        // whoever owns it.
        return std::unique_ptr<LocalStorage>(new LocalStorage(handedStore, nullptr));
    }
    std::string path = handedPath.empty() ? platform::KeyValueStore::defaultPath() : handedPath;
    auto opened = platform::KeyValueStore::open(path, HistoryTables::layouts());
    if (!opened.store) {
        // The app still runs, but nothing of this run will be kept.
        logError("getInstance", "cannot open the user store " + path + " (" + opened.message +
                                    "); this run keeps its data in memory only");
        opened = platform::KeyValueStore::openInMemory(HistoryTables::layouts());
    }
    // Taken before the call: the order in which arguments are evaluated is not fixed, and a get()
    // after the move would give null.
    platform::KeyValueStore* store = opened.store.get();
    return std::unique_ptr<LocalStorage>(new LocalStorage(store, std::move(opened.store)));
}

// `store` is the pointer used throughout, while `owned` only keeps that same store alive, or is
// null when the caller owns it. The current weight starts as NaN, so it compares as neither above
// nor below a goal until load() or a setter gives it a value.
LocalStorage::LocalStorage(platform::KeyValueStore* store, std::unique_ptr<platform::KeyValueStore> owned)
    : _store(store), _ownedStore(std::move(owned)), _pesoActual(std::numeric_limits<double>::quiet_NaN()) {
    load();
}

LocalStorage::~LocalStorage() = default;

// Fills the members from the store. A missing or mistyped value leaves the same defaults that the
// members start with: 0 for the counters, -1 for the goal weight and NaN for the current one. Only
// the achievement list is written back here, and only when the store has no array for it.
void LocalStorage::load() {
    auto logros = _store ? _store->get(KEY_LOGROS) : std::nullopt;
    if (logros && logros->is_array()) {
        for (const auto& flag : *logros) {
            // An entry that is not a boolean becomes false rather than being skipped, so the flags
            // after it keep their positions and still belong to the same achievements.
            _logros.push_back(flag.is_boolean() && flag.get<bool>());
        }
        // A shorter list would leave the last achievements without a flag to unlock.
        if (_logros.size() < static_cast<std::size_t>(TOTAL_LOGROS)) {
            _logros.resize(TOTAL_LOGROS, false);
        }
    } else {
        // Fills the list in memory as well as in the store, so a first run already writes while
        // loading.
        saveLogros(std::vector<bool>(TOTAL_LOGROS, false));
    }

    auto value = [this](const char* key) { return _store ? _store->get(key) : std::nullopt; };
    if (auto method = value(KEY_LOGIN_METHOD); method && method->is_string()) {
        _loginMethod = method->get<std::string>();
    }
    if (auto rutinas = value(KEY_CANT_RUTINAS)) {
        _cantRutinas = JsonFields::toInt32(*rutinas, 0);
    }
    if (auto dias = value(KEY_REGISTRO_DIAS)) {
        _registroDias = JsonFields::toInt32(*dias, 0);
    }
    if (auto ideal = value(KEY_PESO_IDEAL)) {
        _pesoIdeal = JsonFields::toReal(*ideal, -1);
    }
    if (auto actual = value(KEY_PESO_ACTUAL)) {
        _pesoActual = JsonFields::toReal(*actual, std::numeric_limits<double>::quiet_NaN());
    }
    if (auto direction = value(KEY_SUBIR_O_BAJAR); direction && direction->is_string()) {
        _subirOBajar = direction->get<std::string>();
    }
    if (auto basic = value(KEY_BASIC_DATA); basic && basic->is_object()) {
        _basicData = BasicData::fromJson(*basic);
    }
    fbId = "";
    fbName = "";
}

void LocalStorage::write(const std::string& key, const nlohmann::json& value) {
    if (!_store) {
        return;
    }
    // Setters have changed their member before this point, so after a refusal the new value lives
    // on in memory for this run but is not flushed here.
    if (!_store->set(key, value)) {
        logError("write", "the value of " + key + " cannot be stored (a text that is not valid UTF-8)");
        return;
    }
    if (!_store->flush()) {
        logError("write", "the store refused the write of " + key + ": " + _store->lastError() +
                              "; it is retried with the next write");
    }
}

void LocalStorage::setLoginMethod(const std::string& method) {
    _loginMethod = method;
    write(KEY_LOGIN_METHOD, method);
}

void LocalStorage::setBasicData(double peso, const std::string& email, const std::string& fecha) {
    _basicData = BasicData(peso, email, fecha);
    write(KEY_BASIC_DATA, _basicData->toJson());
}

void LocalStorage::saveLogros(const std::vector<bool>& logros) {
    // getLogros() hands out the live list, so a caller may change it in place and pass it back.
    // Then there is nothing to copy and only the write is left to do.
    if (&logros != &_logros) {
        _logros = logros;
    }
    nlohmann::json flags = nlohmann::json::array();
    for (bool flag : _logros) {
        flags.push_back(flag);
    }
    write(KEY_LOGROS, flags);
}

// May be null, without a store or without a table for the key, so each caller tests the result
// before using it.
platform::RecordTable* LocalStorage::table(const char* key) const {
    return _store ? _store->table(key) : nullptr;
}

// Every change of a table reports its result here, whichever table it was. The cached total is
// dropped even after a refusal or a change of weigh-ins, which costs no more than one new sum at
// the next cantRepeticiones(). A new method that alters series must end here too, or the total
// would go stale.
bool LocalStorage::changed(const char* key, const char* operation, bool done) {
    _totalRepeticiones.reset();
    if (!done) {
        platform::RecordTable* rows = table(key);
        logError(operation, std::string("the store refused the change of ") + key + ": " +
                                (rows ? rows->lastError() : "the store keeps no table for it"));
    }
    return done;
}

void LocalStorage::setSerie(std::int32_t repeticiones, std::int32_t tiempo, const std::string& fecha) {
    platform::RecordTable* rows = table(KEY_SERIES);
    // A missing table makes the condition false, so the series is logged as refused instead of
    // being dropped silently.
    changed(KEY_SERIES, "setSerie",
            rows && rows->append(RegistroSerie(repeticiones, tiempo, fecha).toJson()));
}

std::int64_t LocalStorage::cantSeries() const {
    platform::RecordTable* rows = table(KEY_SERIES);
    return rows ? rows->count() : 0;
}

std::vector<ReporteEntry> LocalStorage::getReporteRepeticiones() const {
    // Days are stepped on the calendar, not by a fixed 24 hours, so a daylight-saving change in
    // the window neither repeats a day nor skips one.
    platform::LocalDate today = platform::LocalDate::today();
    std::vector<std::string> days;
    // Counting down puts the oldest day first, so front() and back() are the bounds for
    // sumByDate(). When today is 3 May, the list runs from 27 April to 3 May.
    for (int daysAgo = 6; daysAgo >= 0; --daysAgo) {
        days.push_back(DateUtils::getFormattedDate(today.addDays(-daysAgo)));
    }
    platform::RecordTable* rows = table(KEY_SERIES);
    auto sums = rows ? rows->sumByDate("repeticiones", days.front(), days.back())
                     : std::map<std::string, std::int64_t>{};
    std::vector<ReporteEntry> report;
    // The report is built from the day list and not from the sums, so a day the sums lack still
    // gets its entry, with 0.
    for (const auto& day : days) {
        auto found = sums.find(day);
        report.push_back({day, found == sums.end() ? 0.0 : static_cast<double>(found->second)});
    }
    return report;
}

// The table is summed only when no total is cached, and changed() clears the cache. The cache
// holds the full 64-bit sum and only the returned value is clamped: a sum of 3000000000 is
// returned as 2147483647.
std::int32_t LocalStorage::cantRepeticiones() const {
    if (!_totalRepeticiones) {
        platform::RecordTable* rows = table(KEY_SERIES);
        _totalRepeticiones = rows ? rows->sum("repeticiones") : 0;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(*_totalRepeticiones,
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

namespace {

// Turns table rows into records in the same order. The id is copied from the row after parsing,
// since the correcting and deleting methods find a record by it.
template <typename Registro>
std::vector<Registro> fromRows(const std::vector<platform::RecordTable::Row>& rows) {
    std::vector<Registro> found;
    for (const auto& row : rows) {
        found.push_back(Registro::fromJson(row.record));
        found.back().id = row.id;
    }
    return found;
}

}  // namespace

std::vector<RegistroSerie> LocalStorage::historialSeries(std::int64_t limit, std::int64_t offset) const {
    platform::RecordTable* rows = table(KEY_SERIES);
    return rows ? fromRows<RegistroSerie>(rows->byDate(limit, offset)) : std::vector<RegistroSerie>{};
}

std::vector<RegistroPeso> LocalStorage::historialPesos(std::int64_t limit, std::int64_t offset) const {
    platform::RecordTable* rows = table(KEY_PESO);
    return rows ? fromRows<RegistroPeso>(rows->byDate(limit, offset)) : std::vector<RegistroPeso>{};
}

namespace {

// The weight of the first of `newest` (the latest weigh-in), if any.
std::optional<std::int32_t> latestPeso(const std::vector<platform::RecordTable::Row>& newest) {
    if (newest.empty()) {
        return std::nullopt;
    }
    return RegistroPeso::fromJson(newest.front().record).peso;
}

// "After" and "before" refer to the latest-first order, not to time: ANTIGUOS reads after the
// place, towards earlier dates. From id 12 of a day it goes on with that day's ids below 12 and
// then with earlier days. Without a table the result is empty.
std::vector<platform::RecordTable::Row> placedRows(const platform::RecordTable* rows,
                                                   const std::string& fecha, std::int64_t id,
                                                   LocalStorage::Sentido sentido, std::int64_t limit) {
    if (!rows) {
        return {};
    }
    return sentido == LocalStorage::Sentido::ANTIGUOS ? rows->byDateAfter(fecha, id, limit)
                                                      : rows->byDateBefore(fecha, id, limit);
}

}  // namespace

std::vector<RegistroSerie> LocalStorage::historialSeries(const std::string& fecha, std::int64_t id,
                                                         Sentido sentido, std::int64_t limit) const {
    return fromRows<RegistroSerie>(placedRows(table(KEY_SERIES), fecha, id, sentido, limit));
}

std::vector<RegistroPeso> LocalStorage::historialPesos(const std::string& fecha, std::int64_t id,
                                                       Sentido sentido, std::int64_t limit) const {
    return fromRows<RegistroPeso>(placedRows(table(KEY_PESO), fecha, id, sentido, limit));
}

std::int64_t LocalStorage::cantDiasHistorial() const {
    platform::RecordTable* series = table(KEY_SERIES);
    platform::RecordTable* pesos = table(KEY_PESO);
    // Both tables are needed for one count over the two, so the result is 0 if either is missing.
    return series && pesos ? series->dateCount(*pesos) : 0;
}

bool LocalStorage::corregirSerie(std::int64_t id, std::int32_t repeticiones, std::int32_t tiempo) {
    platform::RecordTable* rows = table(KEY_SERIES);
    auto found = rows ? rows->find(id) : std::nullopt;
    if (!found) {
        return changed(KEY_SERIES, "corregirSerie", false);
    }
    // The stored record is read first and only the two numbers are replaced, so the correction
    // does not move the series to another date.
    RegistroSerie serie = RegistroSerie::fromJson(found->record);
    serie.repeticiones = repeticiones;
    serie.tiempo = tiempo;
    return changed(KEY_SERIES, "corregirSerie", rows->update(id, serie.toJson()));
}

bool LocalStorage::borrarSerie(std::int64_t id) {
    platform::RecordTable* rows = table(KEY_SERIES);
    return changed(KEY_SERIES, "borrarSerie", rows && rows->remove(id));
}

bool LocalStorage::corregirPeso(std::int64_t id, double peso) {
    platform::RecordTable* rows = table(KEY_PESO);
    auto found = rows ? rows->find(id) : std::nullopt;
    if (!found) {
        return changed(KEY_PESO, "corregirPeso", false);
    }
    RegistroPeso registro = RegistroPeso::fromJson(found->record);
    // Converted once here, so that the filed weight and the current weight staged from it are the
    // same whole number.
    registro.peso = RegistroPeso::toFiledWeight(peso);
    const auto newest = rows->newest(1);
    // The latest weigh-in is the one the table gives as newest, not the one with the latest date.
    // If it is the one being corrected, its new weight becomes the current one. Otherwise the
    // newest weigh-in's filed weight does, even if the current weight had a fraction: with 70.5
    // current and 70 filed, correcting an older entry leaves 70.
    const bool isLatest = !newest.empty() && newest.front().id == id;
    return changePesos("corregirPeso", isLatest ? std::optional(registro.peso) : latestPeso(newest),
                       [&] { return rows->update(id, registro.toJson()); });
}

bool LocalStorage::borrarPeso(std::int64_t id) {
    platform::RecordTable* rows = table(KEY_PESO);
    std::optional<std::int32_t> latest;
    // Two rows are enough, because at most one of them is the row to delete. With 9 and 8 as the
    // newest ids, deleting 9 makes the weight of 8 current, and deleting 5 keeps that of 9. If 9
    // is the only row, `latest` stays empty and the current weight is not touched.
    for (const auto& row : rows ? rows->newest(2) : std::vector<platform::RecordTable::Row>{}) {
        if (row.id != id && !latest) {
            latest = RegistroPeso::fromJson(row.record).peso;
        }
    }
    return changePesos("borrarPeso", latest, [&] { return rows && rows->remove(id); });
}

bool LocalStorage::restaurarSerie(const RegistroSerie& serie) {
    platform::RecordTable* rows = table(KEY_SERIES);
    return changed(KEY_SERIES, "restaurarSerie", rows && rows->restore({serie.id, serie.toJson()}));
}

bool LocalStorage::restaurarPeso(const RegistroPeso& registro) {
    platform::RecordTable* rows = table(KEY_PESO);
    const auto newest = rows ? rows->newest(1) : std::vector<platform::RecordTable::Row>{};
    // Compared by id, so the date plays no part. With 8 as the newest id, restoring 9 makes its
    // weight current, while restoring 5 stages the weight of 8. In an empty table the restored
    // weigh-in is the latest.
    const bool isLatest = newest.empty() || registro.id > newest.front().id;
    return changePesos("restaurarPeso", isLatest ? std::optional(registro.peso) : latestPeso(newest), [&] {
        return rows && rows->restore({registro.id, registro.toJson()});
    });
}

// The current weight is staged, not flushed: the table's change commits it in its own
// transaction, so a crash leaves the weigh-ins and the current weight either both changed or both
// as they were. A refused change stages the old weight back, so no later write carries the new one.
bool LocalStorage::changePesos(const char* operation, std::optional<std::int32_t> latest,
                               const std::function<bool()>& change) {
    // Kept because staging overwrites the member as well as the store's pending value, and a
    // refused change has to undo both. If it is NaN, staging it back removes the key again.
    const double before = _pesoActual;
    if (latest) {
        stagePesoActual(*latest);
    }
    const bool done = change();
    if (!done && latest) {
        stagePesoActual(before);
    }
    return changed(KEY_PESO, operation, done);
}

// Unlike setPesoActual(), this does not flush. It is meant to be followed by a table change that
// commits the pending value, as in changePesos().
void LocalStorage::stagePesoActual(double peso) {
    _pesoActual = peso;
    if (_store) {
        _store->set(KEY_PESO_ACTUAL, storedWeight(peso));
    }
}

void LocalStorage::saveStartRutina() {
    // The counter stops at the maximum, since incrementing past it would be signed overflow, which
    // is undefined. The unchanged value is still written.
    if (_cantRutinas < std::numeric_limits<std::int32_t>::max()) {
        ++_cantRutinas;
    }
    write(KEY_CANT_RUTINAS, _cantRutinas);
}

void LocalStorage::saveDia() {
    if (_registroDias < std::numeric_limits<std::int32_t>::max()) {
        ++_registroDias;
    }
    write(KEY_REGISTRO_DIAS, _registroDias);
}

void LocalStorage::setPesoActual(double peso) {
    _pesoActual = peso;
    write(KEY_PESO_ACTUAL, storedWeight(peso));
}

void LocalStorage::setPesoIdeal(double peso) {
    _pesoIdeal = peso;
    // A goal that is not finite is stored as null, which removes the key, so the next load starts
    // again from -1, meaning no goal.
    write(KEY_PESO_IDEAL, std::isfinite(peso) ? nlohmann::json(peso) : nlohmann::json());
}

void LocalStorage::setSubirBajar(const std::string& direction) {
    _subirOBajar = direction;
    write(KEY_SUBIR_O_BAJAR, direction);
}

// No test for a missing current weight is needed, because both comparisons are false for NaN.
// Reaching the goal exactly counts in either direction: with a goal of 70, a weight of 70 gives
// true for "s" and for "b".
bool LocalStorage::llegoPesoIdeal() const {
    if (!_subirOBajar) {
        return false;
    }
    if (*_subirOBajar == "s") {
        return _pesoActual >= _pesoIdeal;
    }
    if (*_subirOBajar == "b") {
        return _pesoActual <= _pesoIdeal;
    }
    return false;
}

bool LocalStorage::pedirPesoIdeal() const {
    // An exact comparison works here because -1 is assigned as a mark and never calculated.
    return _pesoIdeal == -1;
}

// Files the weigh-in only. The current weight stays as it is, so a caller that wants both uses
// anotarPeso().
void LocalStorage::setPeso(double peso, const std::string& fecha) {
    platform::RecordTable* rows = table(KEY_PESO);
    changed(KEY_PESO, "setPeso", rows && rows->append(RegistroPeso(peso, fecha).toJson()));
}

void LocalStorage::anotarPeso(double peso) {
    // The current weight keeps its fraction while the filed one is cut: 70.8 gives a current
    // weight of 70.8 and a weigh-in of 70.
    setPesoActual(peso);
    setPeso(peso, DateUtils::getFormattedDate());
}

std::int64_t LocalStorage::cantPesos() const {
    platform::RecordTable* rows = table(KEY_PESO);
    return rows ? rows->count() : 0;
}

std::vector<ReporteEntry> LocalStorage::getReportePeso() const {
    platform::RecordTable* rows = table(KEY_PESO);
    std::vector<ReporteEntry> report;
    for (const auto& registro :
         fromRows<RegistroPeso>(rows ? rows->newest(7) : std::vector<platform::RecordTable::Row>{})) {
        report.push_back({registro.fecha, static_cast<double>(registro.peso)});
    }
    return report;
}

bool LocalStorage::pedirPeso() const {
    platform::RecordTable* rows = table(KEY_PESO);
    // The last weigh-in added decides, even when another one carries a later date.
    auto newest = rows ? rows->newest(1) : std::vector<platform::RecordTable::Row>{};
    if (newest.empty()) {
        return true;
    }
    // A weigh-in dated 1 March is 29 days old on 30 March, which is not yet due, and 30 days old
    // on 31 March, which is.
    auto last = DateUtils::parseDate(RegistroPeso::fromJson(newest.front().record).fecha);
    if (!last) {
        return false;
    }
    // Counted in calendar days, so that a daylight-saving change in between moves the due
    // moment by no hour: due from local midnight of the thirtieth day after the weigh-in.
    return last->daysUntil(platform::LocalDate::today()) >= DIAS_ENTRE_PESOS;
}
