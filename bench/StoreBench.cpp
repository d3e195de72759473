// Writing one key of a few hundred bytes and flushing it durably, against a raw write of the
// same bytes plus fsync on the same disk, measured in the same run; prints the ratios. Then the
// user store with twenty years of use (58,400 series) against an empty one: the start (open, read,
// and what the first screens ask for), the peak resident memory of a process that starts so, and
// saving one more series against a raw write plus fsync. The files go to $TORNEVIK_BENCH_DIR, or
// the current folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <fstream>

#include "RecordingReporter.h"
#include "app/utils/storage/HistorialLectura.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

fs::path benchDir() {
    const char* dir = std::getenv("TORNEVIK_BENCH_DIR");
    fs::path path = fs::path(dir && *dir ? dir : fs::current_path()) / "store-bench.tmp";
    fs::create_directories(path);
    return path;
}

// A list of training series a few hundred bytes long, different on every write.
nlohmann::json payload(int64_t n) {
    nlohmann::json series = nlohmann::json::array();
    for (int i = 0; i < 5; ++i) {
        series.push_back({{"repeticiones", n + i}, {"tiempo", 60}, {"fecha", "2015-08-07"}, {"msFecha", 0}});
    }
    return series;
}

void removeDatabase(const fs::path& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(path.string() + suffix);
    }
}

// The three writers take turns within one loop, so that a change in the machine's load (the
// disk is shared) hits all of them alike; each one's time is collected separately.
class Writers {
public:
    Writers() {
        fs::path dir = benchDir();
        _rawPath = dir / "raw.bin";
        _storePath = dir / "store.db";
        _plainPath = dir / "plain.db";
        removeDatabase(_storePath);
        removeDatabase(_plainPath);
        _fd = open(_rawPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        openDatabases();
        if (_store) {
            for (int i = 0; i < 9; ++i) {
                _store->set("key" + std::to_string(i), payload(i));
            }
            _store->flush();
        }
        sqlite3_exec(
            _plain,
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;",
            nullptr, nullptr, nullptr);
        reopen();
    }
    ~Writers() {
        close(_fd);
        closeDatabases();
        fs::remove_all(benchDir());
    }
    bool ready() const { return _fd >= 0 && _store && _upsert; }

    // Ends the session of both databases and starts a new one, as a restart of the app does.
    void reopen() {
        closeDatabases();
        openDatabases();
    }
    void closeDatabases() {
        _store.reset();
        sqlite3_finalize(_upsert);
        sqlite3_close(_plain);
        _upsert = nullptr;
        _plain = nullptr;
    }
    void openDatabases() {
        auto opened = platform::KeyValueStore::open(_storePath.string());
        _store = std::move(opened.store);
        sqlite3_open(_plainPath.c_str(), &_plain);
        sqlite3_exec(_plain, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(_plain, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", -1, &_upsert,
                           nullptr);
    }

    // A raw write of the bytes plus fsync.
    bool raw(int64_t n) {
        std::string text = payload(n).dump();
        return pwrite(_fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
               fsync(_fd) == 0;
    }
    // Our store: set one key and flush.
    bool store(int64_t n) {
        _store->set("controlSeries", payload(n));
        return _store->flush();
    }
    // SQLite's WAL with full sync and otherwise default settings, for comparison.
    bool plain(int64_t n) {
        std::string text = payload(n).dump();
        sqlite3_bind_text(_upsert, 1, "controlSeries", -1, SQLITE_STATIC);
        sqlite3_bind_text(_upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        bool ok = sqlite3_step(_upsert) == SQLITE_DONE;
        sqlite3_reset(_upsert);
        return ok;
    }

private:
    fs::path _rawPath, _storePath, _plainPath;
    int _fd = -1;
    std::unique_ptr<platform::KeyValueStore> _store;
    sqlite3* _plain = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

// Results by session length (0: one session for the whole run).
struct Summary {
    double rawMedianUs = 0, storeMedianUs = 0, plainMedianUs = 0;
    double rawMeanUs = 0, storeMeanUs = 0, plainMeanUs = 0;
};
std::map<int64_t, Summary> g_summaries;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double mean(const std::vector<double>& values) {
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

void BM_StoreFlushVersusRawWrite(benchmark::State& state) {
    Writers writers;
    if (!writers.ready()) {
        state.SkipWithError("cannot make the bench files");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> raw, store, plain;
    int64_t n = 0;
    auto timed = [](std::vector<double>& into, auto&& write) {
        auto start = Clock::now();
        bool ok = write();
        into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        return ok;
    };
    const int64_t sessionLength = state.range(0);
    for (auto _ : state) {
        ++n;
        if (sessionLength > 0 && n % sessionLength == 0) {
            state.PauseTiming();
            writers.reopen();
            state.ResumeTiming();
        }
        if (!timed(raw, [&] { return writers.raw(n); }) || !timed(store, [&] { return writers.store(n); }) ||
            !timed(plain, [&] { return writers.plain(n); })) {
            state.SkipWithError("a write failed");
            break;
        }
    }
    Summary summary = {median(raw), median(store), median(plain), mean(raw), mean(store), mean(plain)};
    g_summaries[sessionLength] = summary;
    state.counters["raw_us"] = summary.rawMedianUs;
    state.counters["store_us"] = summary.storeMedianUs;
    state.counters["ratio"] = summary.rawMedianUs > 0 ? summary.storeMedianUs / summary.rawMedianUs : 0;
}

// One long session, then sessions of 50 writes each (the app is started often and writes little).
BENCHMARK(BM_StoreFlushVersusRawWrite)->Arg(0)->Arg(50)->Iterations(5000)->Unit(benchmark::kMillisecond);

constexpr int HISTORY_DAYS = 20 * 365;
constexpr int SERIES_PER_DAY = 8;

// Two user stores on disk, made once: an empty one and one with twenty years of series.
class Histories {
public:
    static Histories& instance() {
        static Histories histories;
        return histories;
    }
    std::string emptyPath() const { return (_dir / "empty.db").string(); }
    std::string fullPath() const { return (_dir / "full.db").string(); }

private:
    Histories() : _dir(benchDir() / "history") {
        fs::create_directories(_dir);
        for (const std::string& path : {emptyPath(), fullPath()}) {
            removeDatabase(path);
        }
        platform::KeyValueStore::open(emptyPath(), HistoryTables::layouts());
        auto full = platform::KeyValueStore::open(fullPath(), HistoryTables::layouts());
        nlohmann::json series = nlohmann::json::array();
        for (int day = 0; day < HISTORY_DAYS; ++day) {
            char fecha[16];
            std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d", 2006 + day / 365, 1 + day % 365 / 31,
                          1 + day % 31 % 28);
            for (int k = 0; k < SERIES_PER_DAY; ++k) {
                series.push_back({{"repeticiones", 10 + (day + k) % 40},
                                  {"tiempo", 60},
                                  {"fecha", fecha},
                                  {"msFecha", 0}});
            }
        }
        full.store->set(LocalStorage::KEY_SERIES, series);
        full.store->flush();
    }
    fs::path _dir;
};

// What a start of the app does with the store: open it, read it, and ask what the intro, the
// achievements check and the menu ask.
void startWith(const std::string& path) {
    LocalStorage::resetInstance();
    LocalStorage::useStorePath(path);
    LocalStorage& storage = LocalStorage::getInstance();
    benchmark::DoNotOptimize(storage.pedirPeso());
    benchmark::DoNotOptimize(storage.cantRepeticiones());
    benchmark::DoNotOptimize(storage.getReportePeso().size());
}

void BM_StartEmpty(benchmark::State& state) {
    const std::string path = Histories::instance().emptyPath();
    for (auto _ : state) {
        startWith(path);
    }
    LocalStorage::resetInstance();
}

void BM_StartTwentyYears(benchmark::State& state) {
    const std::string path = Histories::instance().fullPath();
    for (auto _ : state) {
        startWith(path);
    }
    state.counters["series"] = static_cast<double>(LocalStorage::getInstance().cantSeries());
    LocalStorage::resetInstance();
}

BENCHMARK(BM_StartEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartTwentyYears)->Unit(benchmark::kMillisecond);

// One more series saved into twenty years of them, taking turns with a raw write + fsync.
double g_saveRawUs = 0, g_saveStoreUs = 0;

void BM_SaveSeriesTwentyYears(benchmark::State& state) {
    const std::string path = Histories::instance().fullPath();
    LocalStorage::resetInstance();
    LocalStorage::useStorePath(path);
    LocalStorage& storage = LocalStorage::getInstance();
    int fd = open((benchDir() / "raw-series.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const std::string record = RegistroSerie(25, 60, "2026-03-14").toJson().dump();
    std::vector<double> raw, store;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto start = Clock::now();
        bool ok = pwrite(fd, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size()) &&
                  fsync(fd) == 0;
        auto middle = Clock::now();
        storage.setSerie(25, 60, "2026-03-14");
        auto end = Clock::now();
        raw.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        store.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
        if (!ok) {
            state.SkipWithError("the raw write failed");
            break;
        }
    }
    close(fd);
    g_saveRawUs = median(raw);
    g_saveStoreUs = median(store);
    state.counters["ratio"] = g_saveRawUs > 0 ? g_saveStoreUs / g_saveRawUs : 0;
    LocalStorage::resetInstance();
}

BENCHMARK(BM_SaveSeriesTwentyYears)->Iterations(2000)->Unit(benchmark::kMillisecond);

// The history screen over twenty years: the next rows read from a place in the middle as the list
// scrolls, and what the end key reads (the count of rows and days, and the last rows).
void BM_HistoryReadOnTwentyYears(benchmark::State& state) {
    LocalStorage::resetInstance();
    LocalStorage::useStorePath(Histories::instance().fullPath());
    const auto first = HistorialLectura::primeras(1);
    auto place = HistorialLectura::siguientes(first.front(), HISTORY_DAYS * SERIES_PER_DAY / 2).back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HistorialLectura::siguientes(place, 8).size());
    }
    LocalStorage::resetInstance();
}

void BM_HistoryEndTwentyYears(benchmark::State& state) {
    LocalStorage::resetInstance();
    LocalStorage::useStorePath(Histories::instance().fullPath());
    for (auto _ : state) {
        benchmark::DoNotOptimize(HistorialLectura::cantidad() + HistorialLectura::dias());
        benchmark::DoNotOptimize(HistorialLectura::ultimas(9).size());
    }
    LocalStorage::resetInstance();
}

BENCHMARK(BM_HistoryReadOnTwentyYears)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryEndTwentyYears)->Unit(benchmark::kMillisecond);

// The peak resident memory, in KiB, of a child process that starts with the store at `path`.
long peakResidentKiB(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        startWith(path);
        std::ifstream status("/proc/self/status");
        long peak = -1;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0) {
                peak = std::stol(line.substr(6));
            }
        }
        bool sent = write(fds[1], &peak, sizeof peak) == sizeof peak;
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    long peak = -1;
    if (read(fds[0], &peak, sizeof peak) != sizeof peak) {
        peak = -1;
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return peak;
}

// The history figures beside their baselines and targets.
void printHistory(const std::map<std::string, double>& times) {
    auto time = [&](const char* name) {
        auto found = times.find(name);
        return found == times.end() ? -1.0 : found->second;
    };
    if (time("BM_StartEmpty") >= 0 && time("BM_StartTwentyYears") >= 0) {
        std::printf(
            "start with 20 years of series: %.2f ms, empty store %.2f ms: %+.2f ms (target within +5 ms)\n",
            time("BM_StartTwentyYears") / 1000, time("BM_StartEmpty") / 1000,
            (time("BM_StartTwentyYears") - time("BM_StartEmpty")) / 1000);
        long empty = peakResidentKiB(Histories::instance().emptyPath());
        long full = peakResidentKiB(Histories::instance().fullPath());
        std::printf(
            "peak resident memory of a start: %.1f MiB, empty store %.1f MiB: %+.2f MiB (target within +3 "
            "MiB)\n",
            full / 1024.0, empty / 1024.0, (full - empty) / 1024.0);
    }
    if (time("BM_HistoryReadOnTwentyYears") >= 0 && time("BM_HistoryEndTwentyYears") >= 0) {
        std::printf(
            "history of 20 years: 8 more rows read in %.1f us, the end key's reads %.2f ms (%.2f of a "
            "16.7 ms frame)\n",
            time("BM_HistoryReadOnTwentyYears"), time("BM_HistoryEndTwentyYears") / 1000,
            time("BM_HistoryEndTwentyYears") / 1000 / 16.7);
    }
    if (g_saveRawUs > 0) {
        std::printf(
            "saving a series into 20 years of them: %.1f us, raw write + fsync %.1f us: %.2fx (target <= "
            "1.5x)\n",
            g_saveStoreUs, g_saveRawUs, g_saveStoreUs / g_saveRawUs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printHistory(reporter.times);
    if (g_summaries.empty()) {
        return 0;  // only the history was asked for
    }
    std::printf(
        "payload %zu bytes; ratio to a raw write + fsync in the same loop (target <= 1.5), median / mean:\n",
        payload(0).dump().size());
    for (const auto& [sessionLength, s] : g_summaries) {
        if (s.rawMedianUs <= 0 || s.rawMeanUs <= 0) {
            continue;
        }
        std::printf("%s (raw write median %.1f us, mean %.1f us)\n",
                    sessionLength ? ("sessions of " + std::to_string(sessionLength) + " writes").c_str()
                                  : "one session",
                    s.rawMedianUs, s.rawMeanUs);
        std::printf("  KeyValueStore set + flush       %.2fx / %.2fx\n", s.storeMedianUs / s.rawMedianUs,
                    s.storeMeanUs / s.rawMeanUs);
        std::printf("  SQLite WAL, full sync, defaults %.2fx / %.2fx\n", s.plainMedianUs / s.rawMedianUs,
                    s.plainMeanUs / s.rawMeanUs);
    }
    return 0;
}
