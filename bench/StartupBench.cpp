// The real program started headless, as a machine without a display runs it: the CPU time and the
// peak resident memory of its boot up to the first picture written (the program reports both
// when TORNEVIK_REPORT_FIRST_FRAME is set), of the whole default run (five seconds of virtual time,
// three pictures) and, as the floor every start pays, of `--version` (loading the libraries).
// Targets for boot and first picture: at most 0.6 of the baseline's CPU, at most 32 MiB.
//
// The program is the tornevik binary of this build (or $TORNEVIK_BINARY); the baseline is another
// build given by $TORNEVIK_BASELINE_BINARY (for instance one of the main branch), started in turn
// with this one, so that both meet the same load of a shared machine. Each figure is the median of
// the starts (--starts N, 15 by default). Every start has a fresh home under a folder of its own in
// the temporary folder ($TMPDIR, else /tmp), removed at the end, and a store holding a
// registration and a weigh-in, so that the app goes on to the main menu; the servers are a closed
// local port, so that nothing waits for the internet.
//
//   StartupBench [--starts N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MenuStore.h"
#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int DEFAULT_STARTS = 15;
constexpr double CPU_TARGET_RATIO = 0.6;
constexpr double MEMORY_TARGET_MIB = 32;

struct Program {
    std::string name;
    std::string path;
};

std::vector<Program> programs() {
    const char* chosen = std::getenv("TORNEVIK_BINARY");
    std::vector<Program> list = {{"this build", chosen && *chosen ? chosen : TORNEVIK_BINARY_PATH}};
    if (const char* baseline = std::getenv("TORNEVIK_BASELINE_BINARY"); baseline && *baseline)
        list.push_back({"baseline", baseline});
    return list;
}

// The folder everything goes into, removed however main() returns.
class WorkDir {
public:
    WorkDir() {
        std::error_code noTemp;
        std::string pattern = (fs::temp_directory_path(noTemp) / "tornevik-startupbench-XXXXXX").string();
        if (!noTemp && mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~WorkDir() {
        std::error_code ignored;
        if (!_path.empty())
            fs::remove_all(_path, ignored);
    }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// One start's figures; negative where a figure did not come.
struct Start {
    double firstCpuMs = -1, firstPeakKb = -1;
    double runCpuMs = -1, runPeakKb = -1;
    double versionCpuMs = -1, versionPeakKb = -1;
};

std::vector<std::string> environment(const fs::path& home) {
    std::vector<std::string> env = {"TORNEVIK_REPORT_FIRST_FRAME=1", "HOME=" + home.string(),
                                    "XDG_CONFIG_HOME=" + (home / "config").string(),
                                    "XDG_DATA_HOME=" + (home / "data").string()};
    for (const char* name : {"PATH", "LANG"})
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    return env;
}

Start start(const Program& program, const fs::path& work, int index) {
    Start figures;
    const fs::path home = work / ("home-" + std::to_string(index));
    fs::create_directories(home);
    const fs::path store = home / "store.db";
    if (!MenuStore::write(store))
        return figures;
    ProgramRun run({program.path, "--headless", "--shots", (home / "shots").string(), "--store",
                    store.string(), "--server", "http://127.0.0.1:9", "--graph", "http://127.0.0.1:9"},
                   environment(home));
    if (auto line = run.waitForLine("first frame")) {
        double cpu = 0, peak = 0;
        if (std::sscanf(line->c_str(), "first frame: %lf ms CPU, %lf kB peak", &cpu, &peak) == 2) {
            figures.firstCpuMs = cpu;
            figures.firstPeakKb = peak;
        }
    }
    if (auto usage = run.finish(); usage && usage->status == 0) {
        figures.runCpuMs = usage->cpuMs;
        figures.runPeakKb = usage->peakKb;
    }
    ProgramRun version({program.path, "--version"}, environment(home));
    if (auto usage = version.finish(); usage && usage->status == 0) {
        figures.versionCpuMs = usage->cpuMs;
        figures.versionPeakKb = usage->peakKb;
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return figures;
}

double median(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figure {
    const char* name;
    double Start::*field;
    double scale;  // to the unit printed
    const char* unit;
    std::string target;
};

int startsArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--starts")
            return std::max(1, std::atoi(argv[i + 1]));
    return DEFAULT_STARTS;
}

}  // namespace

int main(int argc, char** argv) {
    const int starts = startsArgument(argc, argv);
    const std::vector<Program> list = programs();
    WorkDir work;
    if (work.path().empty()) {
        std::printf("StartupBench: no work folder; nothing measured.\n");
        return 0;
    }
    for (const Program& program : list) {
        if (!fs::exists(program.path)) {
            std::printf("StartupBench: no program at %s; nothing measured.\n", program.path.c_str());
            return 0;
        }
        std::printf("StartupBench: %s is %s\n", program.name.c_str(), program.path.c_str());
    }
    // The programs take turns, so that a change in the machine's load meets them alike.
    std::map<std::string, std::vector<Start>> runs;
    for (int i = 0; i < starts; ++i)
        for (const Program& program : list)
            runs[program.name].push_back(start(program, work.path(), i));

    char memoryTarget[64];
    std::snprintf(memoryTarget, sizeof memoryTarget, "at most %.0f MiB", MEMORY_TARGET_MIB);
    char cpuTarget[64];
    std::snprintf(cpuTarget, sizeof cpuTarget, "at most %.1fx the baseline", CPU_TARGET_RATIO);
    const std::vector<Figure> figures = {
        {"boot + first picture, CPU", &Start::firstCpuMs, 1, "ms", cpuTarget},
        {"boot + first picture, peak memory", &Start::firstPeakKb, 1.0 / 1024, "MiB", memoryTarget},
        {"whole headless run, CPU", &Start::runCpuMs, 1, "ms", ""},
        {"whole headless run, peak memory", &Start::runPeakKb, 1.0 / 1024, "MiB", ""},
        {"--version (the floor), CPU", &Start::versionCpuMs, 1, "ms", ""},
        {"--version (the floor), peak memory", &Start::versionPeakKb, 1.0 / 1024, "MiB", ""},
    };
    std::printf("\nmedians of %d starts\n%-40s %12s %12s %9s  %s\n", starts, "figure", list[0].name.c_str(),
                list.size() > 1 ? list[1].name.c_str() : "baseline", "ratio", "target");
    for (const Figure& figure : figures) {
        auto medianOf = [&](const std::string& name) {
            std::vector<double> values;
            for (const Start& s : runs[name])
                values.push_back(s.*figure.field);
            return median(values);
        };
        const double ours = medianOf(list[0].name);
        const double base = list.size() > 1 ? medianOf(list[1].name) : -1;
        std::string label = std::string(figure.name) + " (" + figure.unit + ")";
        std::printf("%-40s ", label.c_str());
        ours < 0 ? std::printf("%12s ", "-") : std::printf("%12.1f ", ours * figure.scale);
        base < 0 ? std::printf("%12s ", "-") : std::printf("%12.1f ", base * figure.scale);
        ours < 0 || base <= 0 ? std::printf("%9s", "-") : std::printf("%8.2fx", ours / base);
        std::printf("  %s\n", figure.target.c_str());
    }
    return 0;
}
