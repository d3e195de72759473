// Registering and loading 200 small local files through the loader registry, against reading the
// same files (and, for packages, parsing them) directly, measured in the same run. The difference
// is the loader's own overhead per file, printed as a share of the 16.7 ms frame (target: at most
// 1 %). The files go to $TORNEVIK_BENCH_DIR, or the current folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/loader/Q3VX_ItemLoader.h"
#include "framework/loader/Q3VX_ItemStatusTypes.h"
#include "framework/loader/Q3VX_Loader.h"
#include "framework/loader/Q3VX_TextLoader.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/ArtworkPackage.h"
#include "platform/net/UrlLoader.h"
#include "platform/time/Scheduler.h"

namespace fs = std::filesystem;

namespace {

constexpr int FILES = 200;
// One frame in microseconds, about 16667, so the 1 % target allows roughly 167 us of overhead per
// file.
constexpr double FRAME_US = 1e6 / 60;

// An empty variable counts as unset. The files get a subfolder of their own because main() deletes
// the whole folder at the end.
fs::path benchDir() {
    const char* dir = std::getenv("TORNEVIK_BENCH_DIR");
    fs::path path = fs::path(dir && *dir ? dir : fs::current_path()) / "loader-bench.tmp";
    fs::create_directories(path);
    return path;
}

// The number gives each file its own symbol name. The text benchmark writes this same content, so
// both kinds handle files of the same size.
std::string smallPackage(int n) {
    return R"({"symbols": {"A_Bench)" + std::to_string(n) +
           R"(": {"type": "clip", "children": [{"inline": {"type": "shape",
              "graphics": [["beginFill", "#CEDE00"], ["drawRect", 0, 0, 10, 10]]}}]}}})";
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Sums over all iterations, divided by files only when reported. BM_LoadSmallFiles adds to them
// and main() prints them after the run.
struct Totals {
    double loaderUs = 0;
    double baselineUs = 0;
    std::int64_t files = 0;
};
std::map<std::string, Totals> totals;

// Each iteration writes 200 new files (not timed), then reads them directly and loads them through
// the registry, in turns, so a change in the machine's load hits both alike.
template <bool Packages>
void BM_LoadSmallFiles(benchmark::State& state) {
    const fs::path dir = benchDir();
    // The loader is given bare file names, so its base address must be the folder that the direct
    // reads use.
    platform::UrlLoader::setBaseAddress(dir.string());
    auto& scheduler = platform::Scheduler::instance();
    scheduler.useVirtualClock();
    auto& loader = Q3VX_Loader::getInstance();
    Totals& total = totals[Packages ? "packages" : "texts"];
    int round = 0;
    for (auto _ : state) {
        // Pausing affects Google Benchmark's own time, which covers both halves together. The
        // loader and baseline figures come from the separate clock readings below.
        state.PauseTiming();
        std::vector<std::string> names;
        for (int i = 0; i < FILES; ++i) {
            // The round number keeps names apart between iterations: p0_5.json, then p1_5.json.
            names.push_back(std::string(Packages ? "p" : "t") + std::to_string(round) + "_" +
                            std::to_string(i) + ".json");
            // The temporary stream closes at the end of the statement, so the file is flushed
            // before it is read.
            std::ofstream(dir / names.back()) << smallPackage(i);
        }
        ++round;
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        for (const auto& name : names) {
            std::string bytes = readAll(dir / name);
            if (Packages) {
                auto package =
                    platform::ArtworkPackage::parse(bytes, nullptr, &platform::ArtworkLibrary::app());
                benchmark::DoNotOptimize(package);
            }
            benchmark::DoNotOptimize(bytes);
        }
        total.baselineUs += microsSince(start);

        start = std::chrono::steady_clock::now();
        // Creating and registering the items is inside the timed part, since it belongs to the
        // loader's cost.
        std::vector<std::int32_t> ids;
        for (const auto& name : names) {
            std::shared_ptr<Q3VX_ItemLoader> item;
            if (Packages)
                item = std::make_shared<Q3VX_ItemLoader>(name);
            else
                item = std::make_shared<Q3VX_TextLoader>(name);
            ids.push_back(loader.addItem(item));
        }
        loader.loadResources(ids);
        // Loading advances as the scheduler runs its due work, so this loop has to drive it until
        // the registry reports all ids complete.
        while (!loader.checkCompleteStateByVector(ids))
            scheduler.runDue();
        total.loaderUs += microsSince(start);
        total.files += FILES;

        state.PauseTiming();
        for (const auto& name : names)
            fs::remove(dir / name);
        state.ResumeTiming();
    }
    // With 6000 files, 600000 us through the loader and 480000 us directly give 20 us per file, or
    // 0.12 % of a frame.
    const double overhead = (total.loaderUs - total.baselineUs) / total.files;
    state.counters["loader_us_per_file"] = total.loaderUs / total.files;
    state.counters["baseline_us_per_file"] = total.baselineUs / total.files;
    state.counters["overhead_pct_of_frame"] = 100 * overhead / FRAME_US;
}

// The fixed count of 30 means 6000 files a run and spares the trial runs that would otherwise add
// to the totals.
BENCHMARK_TEMPLATE(BM_LoadSmallFiles, false)
    ->Name("BM_LoadSmallTextFiles")
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LoadSmallFiles, true)
    ->Name("BM_LoadSmallPackages")
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-10s %14s %14s %14s %12s\n", "files", "loader us", "baseline us", "overhead us",
                "of frame");
    // A benchmark that was filtered out has no entry here, and the zero test guards the divisions
    // below.
    for (const auto& [what, t] : totals) {
        if (t.files == 0)
            continue;
        const double overhead = (t.loaderUs - t.baselineUs) / t.files;
        std::printf("%-10s %14.2f %14.2f %14.2f %11.3f%%  (target <= 1%%; %.2f x baseline)\n", what.c_str(),
                    t.loaderUs / t.files, t.baselineUs / t.files, overhead, 100 * overhead / FRAME_US,
                    t.loaderUs / t.baselineUs);
    }
    // Runs after the table is printed, and removes the subfolder alone, not the folder chosen by
    // the user.
    fs::remove_all(benchDir());
    return 0;
}
