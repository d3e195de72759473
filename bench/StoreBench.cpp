// Writing one key of a few hundred bytes and flushing it durably, against a raw write of the
// same bytes plus fsync on the same disk. Prints the ratio of each store variant to the raw
// write measured in the same run. The files go to $TORNEVIK_BENCH_DIR, or the current folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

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

std::string payloadText(int64_t n) {
    return payload(n).dump();
}

void removeDatabase(const fs::path& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(path.string() + suffix);
    }
}

void BM_RawWriteFsync(benchmark::State& state) {
    fs::path path = benchDir() / "raw.bin";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    int64_t n = 0;
    for (auto _ : state) {
        std::string text = payload(n++).dump();
        if (pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) || fsync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    close(fd);
    fs::remove(path);
}

void BM_KeyValueStoreSetFlush(benchmark::State& state) {
    fs::path path = benchDir() / "store.db";
    removeDatabase(path);
    auto opened = platform::KeyValueStore::open(path.string());
    if (!opened.store) {
        state.SkipWithError(opened.message.c_str());
        return;
    }
    auto& store = *opened.store;
    for (int i = 0; i < 9; ++i) {
        store.set("key" + std::to_string(i), payloadText(i));
    }
    store.flush();
    int64_t n = 0;
    for (auto _ : state) {
        store.set("controlSeries", payload(n++));
        if (!store.flush()) {
            state.SkipWithError(store.lastError().c_str());
            break;
        }
    }
    opened.store.reset();
    removeDatabase(path);
}

// SQLite's WAL with full sync and otherwise default settings, for comparison.
void BM_SqliteWalFullDefaults(benchmark::State& state) {
    fs::path path = benchDir() / "plain.db";
    removeDatabase(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", -1, &upsert, nullptr);
    int64_t n = 0;
    for (auto _ : state) {
        std::string text = payload(n++).dump();
        sqlite3_bind_text(upsert, 1, "controlSeries", -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    removeDatabase(path);
}

BENCHMARK(BM_RawWriteFsync)->MinTime(2.0);
BENCHMARK(BM_KeyValueStoreSetFlush)->MinTime(2.0);
BENCHMARK(BM_SqliteWalFullDefaults)->MinTime(2.0);

// Keeps each benchmark's time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto raw = reporter.times.find("BM_RawWriteFsync/min_time:2.000");
    if (raw == reporter.times.end() || raw->second <= 0) {
        std::printf("no baseline measured\n");
        return 1;
    }
    std::printf("payload %zu bytes; ratio to a raw write + fsync (target <= 1.5):\n", payloadText(0).size());
    for (const auto& [name, time] : reporter.times) {
        if (name != raw->first) {
            std::printf("  %-40s %.2fx\n", name.c_str(), time / raw->second);
        }
    }
    fs::remove_all(benchDir());
    return 0;
}
