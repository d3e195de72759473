#include "app/utils/storage/LocalStorage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/utils/DateUtils.h"
#include "app/utils/storage/JsonFields.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/LocalDate.h"

namespace {

std::unique_ptr<LocalStorage> instance;
platform::KeyValueStore* handedStore = nullptr;
std::string handedPath;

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
    handedStore = nullptr;
    handedPath = path;
}

void LocalStorage::resetInstance() {
    instance.reset();
}

void LocalStorage::flushOpen() {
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
        return std::unique_ptr<LocalStorage>(new LocalStorage(handedStore, nullptr));
    }
    std::string path = handedPath.empty() ? platform::KeyValueStore::defaultPath() : handedPath;
    auto opened = platform::KeyValueStore::open(path);
    if (!opened.store) {
        // The app still runs, but nothing of this run will be kept.
        logError("getInstance", "cannot open the user store " + path + " (" + opened.message +
                                    "); this run keeps its data in memory only");
        opened = platform::KeyValueStore::openInMemory();
    }
    platform::KeyValueStore* store = opened.store.get();
    return std::unique_ptr<LocalStorage>(new LocalStorage(store, std::move(opened.store)));
}

LocalStorage::LocalStorage(platform::KeyValueStore* store, std::unique_ptr<platform::KeyValueStore> owned)
    : _store(store), _ownedStore(std::move(owned)), _pesoActual(std::numeric_limits<double>::quiet_NaN()) {
    load();
}

LocalStorage::~LocalStorage() = default;

void LocalStorage::load() {
    auto list = [this](const char* key) {
        auto value = _store ? _store->get(key) : std::nullopt;
        return value && value->is_array() ? *value : nlohmann::json::array();
    };
    for (const auto& element : list(KEY_SERIES)) {
        _series.push_back(RegistroSerie::fromJson(element));
    }
    for (const auto& element : list(KEY_PESO)) {
        _pesos.push_back(RegistroPeso::fromJson(element));
    }

    auto logros = _store ? _store->get(KEY_LOGROS) : std::nullopt;
    if (logros && logros->is_array()) {
        for (const auto& flag : *logros) {
            _logros.push_back(flag.is_boolean() && flag.get<bool>());
        }
        // A shorter list would leave the last achievements without a flag to unlock.
        if (_logros.size() < static_cast<std::size_t>(TOTAL_LOGROS)) {
            _logros.resize(TOTAL_LOGROS, false);
        }
    } else {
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
    if (&logros != &_logros) {
        _logros = logros;
    }
    nlohmann::json flags = nlohmann::json::array();
    for (bool flag : _logros) {
        flags.push_back(flag);
    }
    write(KEY_LOGROS, flags);
}

void LocalStorage::setSerie(std::int32_t repeticiones, std::int32_t tiempo, const std::string& fecha) {
    _series.emplace_back(repeticiones, tiempo, fecha);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& serie : _series) {
        list.push_back(serie.toJson());
    }
    write(KEY_SERIES, list);
}

std::vector<ReporteEntry> LocalStorage::getReporteRepeticiones() const {
    // Days are stepped on the calendar, not by a fixed 24 hours, so a daylight-saving change in
    // the window neither repeats a day nor skips one.
    platform::LocalDate today = platform::LocalDate::today();
    std::vector<ReporteEntry> report;
    for (int daysAgo = 6; daysAgo >= 0; --daysAgo) {
        std::string day = DateUtils::getFormattedDate(today.addDays(-daysAgo));
        double count = 0;
        for (const auto& serie : _series) {
            if (serie.fecha == day) {
                count += serie.repeticiones;
            }
        }
        report.push_back({day, count});
    }
    return report;
}

std::int32_t LocalStorage::cantRepeticiones() const {
    std::int64_t total = 0;
    for (const auto& serie : _series) {
        total += serie.repeticiones;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void LocalStorage::saveStartRutina() {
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
    // The store cannot hold not-a-number or infinity: the key is then removed, which reads back
    // as "no current weight", the same as the value in memory compares.
    write(KEY_PESO_ACTUAL, std::isfinite(peso) ? nlohmann::json(peso) : nlohmann::json());
}

void LocalStorage::setPesoIdeal(double peso) {
    _pesoIdeal = peso;
    write(KEY_PESO_IDEAL, std::isfinite(peso) ? nlohmann::json(peso) : nlohmann::json());
}

void LocalStorage::setSubirBajar(const std::string& direction) {
    _subirOBajar = direction;
    write(KEY_SUBIR_O_BAJAR, direction);
}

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
    return _pesoIdeal == -1;
}

void LocalStorage::setPeso(double peso, const std::string& fecha) {
    _pesos.emplace_back(peso, fecha);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& registro : _pesos) {
        list.push_back(registro.toJson());
    }
    write(KEY_PESO, list);
}

std::vector<ReporteEntry> LocalStorage::getReportePeso() const {
    std::vector<ReporteEntry> report;
    for (auto it = _pesos.rbegin(); it != _pesos.rend() && report.size() < 7; ++it) {
        report.push_back({it->fecha, static_cast<double>(it->peso)});
    }
    return report;
}

bool LocalStorage::pedirPeso() const {
    if (_pesos.empty()) {
        return true;
    }
    auto last = DateUtils::parseDate(_pesos.back().fecha);
    if (!last) {
        return false;
    }
    // Counted in calendar days, so that a daylight-saving change in between moves the due
    // moment by no hour: due from local midnight of the thirtieth day after the weigh-in.
    return last->daysUntil(platform::LocalDate::today()) >= DIAS_ENTRE_PESOS;
}
