// The real program in a window on a private X server (Xvfb, as on a machine without a GPU), for each
// renderer setting: the time from starting the process to its first frame with content on screen
// (median and 90th percentile of 15 starts; targets 50 and 80 ms); then, on the main menu, its
// resident memory (target 40 MiB), its CPU while idle and in the busiest half second (which holds
// a slide of the banner strip; target well under 10 % of a core), and its memory after the window
// was made large and small again. The figures are printed with their ratios to the targets and
// to the baselines measured in the same run.
//
// The program is the tornevik binary of this build (or $TORNEVIK_BINARY). It runs with a fresh
// home and a store that holds a registration and a recent weigh-in, so that it goes to the main
// menu. Without Xvfb, or when the binary does not start, it says so and measures nothing. Its
// baselines: the OpenGL renderer (`accelerated`), and another build given by
// $TORNEVIK_BASELINE_BINARY (for instance one of the main branch), measured with the automatic
// choice, its starts taking turns with this build's so that both meet the same load of a shared
// machine (for steadier figures, pin the benchmark to a few cores with taskset).
//
// Several people may run it at once on one machine: everything it writes lies in a folder of its
// own under the temporary folder ($TMPDIR, else /tmp), removed at the end, and its X server takes
// the display number given (--display N) or the first free one; the number is printed.
//
//   WindowBench [--display N] [--starts N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MenuStore.h"
#include "ProgramRun.h"
#include "support/SdlTestDisplay.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int STARTS = 15;
constexpr double FIRST_FRAME_TARGET_MS = 50;
constexpr double FIRST_FRAME_P90_TARGET_MS = 80;
constexpr double MEMORY_TARGET_MIB = 40;
constexpr double SLIDING_TARGET_PERCENT = 10;
// The main menu is up once the intro has routed and the screen transition into it has ended, about
// 4 s after the first frame; a second more, so that the memory is the menu's and not that of the
// slide's last frame (sampled at 4 s it held the slide's pictures in some runs and not in others).
constexpr int MENU_SETTLE_MS = 5000;
// Long enough to hold two banner slides (one every 5 s).
constexpr int CPU_WINDOW_MS = 10500;
constexpr int CPU_SAMPLE_MS = 100;
constexpr int BUSIEST_SAMPLES = 5;  // the busiest half second

// A program and the renderer setting it runs with.
struct Setting {
    std::string name;
    std::string binary;
    std::vector<std::string> arguments;
};

std::string binary() {
    const char* chosen = std::getenv("TORNEVIK_BINARY");
    return chosen && *chosen ? chosen : TORNEVIK_BINARY_PATH;
}

std::vector<Setting> settings() {
    std::vector<Setting> list = {
        {"auto", binary(), {}},
        {"software", binary(), {"--renderer", "software"}},
        {"accelerated", binary(), {"--renderer", "accelerated"}},
    };
    if (const char* baseline = std::getenv("TORNEVIK_BASELINE_BINARY"); baseline && *baseline)
        list.push_back({"baseline", baseline, {}});
    return list;
}

fs::path& workDir() {
    static fs::path dir;
    return dir;
}

// Removes the work folder however main() returns.
struct WorkDirRemoval {
    ~WorkDirRemoval() {
        std::error_code ignored;
        if (!workDir().empty())
            fs::remove_all(workDir(), ignored);
    }
};

// A home of its own, and a store with a registration and a weigh-in of today: the main menu.
bool prepareWorkDir() {
    std::error_code noTemp;
    std::string pattern = (fs::temp_directory_path(noTemp) / "tornevik-windowbench-XXXXXX").string();
    if (noTemp || mkdtemp(pattern.data()) == nullptr)
        return false;
    workDir() = pattern;
    return MenuStore::write(workDir() / "store.db");
}

// The program running on the prepared store, its standard output on a pipe.
class Run {
public:
    explicit Run(const Setting& setting) : _program(arguments(setting), freshEnvironment()) {}

    pid_t pid() const { return _program.pid(); }

    // Milliseconds from the start to the "first frame" line; negative when it did not come.
    double waitForFirstFrame() {
        if (!_program.waitForLine("first frame"))
            return -1;
        return std::chrono::duration<double, std::milli>(Clock::now() - _program.started()).count();
    }

private:
    static std::vector<std::string> arguments(const Setting& setting) {
        std::vector<std::string> args = {setting.binary,
                                         "--store",
                                         (workDir() / "store.db").string(),
                                         "--server",
                                         "http://127.0.0.1:9",
                                         "--graph",
                                         "http://127.0.0.1:9"};
        args.insert(args.end(), setting.arguments.begin(), setting.arguments.end());
        return args;
    }
    // Without the settings a run before left (the window's size, which the resize of the menu
    // measurement makes small), so that every run opens its window at the first size.
    static std::vector<std::string> freshEnvironment() {
        std::error_code ignored;
        fs::remove_all(workDir() / "config", ignored);
        std::vector<std::string> env = {"TORNEVIK_REPORT_FIRST_FRAME=1", "HOME=" + workDir().string(),
                                        "XDG_CONFIG_HOME=" + (workDir() / "config").string(),
                                        "XDG_DATA_HOME=" + (workDir() / "data").string()};
        for (const char* name : {"DISPLAY", "PATH", "LANG"})
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        return env;
    }

    ProgramRun _program;
};

double residentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return -1;
}

// CPU time of every thread of the process so far, in milliseconds (the scheduler's own count, which
// is finer than the clock ticks of /proc/PID/stat).
double cpuMs(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0;
        if (schedstat >> ns)
            total += ns / 1e6;
    }
    return total;
}

std::string command(const std::string& line) {
    std::string output;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The nearest-rank percentile of the values (0.5 the median); negative for none.
double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    std::size_t rank = std::size_t(std::ceil(share * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

struct Figures {
    double menuMb = -1, largeMb = -1, afterMb = -1;
    double idlePercent = -1, busiestPercent = -1;
};

Figures measureOnTheMenu(const Setting& setting) {
    Figures figures;
    Run run(setting);
    if (run.waitForFirstFrame() < 0)
        return figures;
    sleepMs(MENU_SETTLE_MS);
    figures.menuMb = residentMb(run.pid());

    std::vector<double> samples;
    double before = cpuMs(run.pid());
    for (int i = 0; i < CPU_WINDOW_MS / CPU_SAMPLE_MS; ++i) {
        sleepMs(CPU_SAMPLE_MS);
        double now = cpuMs(run.pid());
        samples.push_back(now - before);
        before = now;
    }
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    figures.idlePercent = 100 * sorted[sorted.size() / 2] / CPU_SAMPLE_MS;
    double busiest = 0;
    for (std::size_t i = 0; i + BUSIEST_SAMPLES <= samples.size(); ++i)
        busiest = std::max(busiest,
                           std::accumulate(samples.begin() + i, samples.begin() + i + BUSIEST_SAMPLES, 0.0));
    figures.busiestPercent = 100 * busiest / (BUSIEST_SAMPLES * CPU_SAMPLE_MS);

    std::string window =
        command("xdotool search --pid " + std::to_string(run.pid()) + " 2>/dev/null | head -1");
    while (!window.empty() && (window.back() == '\n' || window.back() == ' '))
        window.pop_back();
    if (window.empty())
        return figures;
    command("xdotool windowsize " + window + " 1600 2400");
    sleepMs(1500);
    figures.largeMb = residentMb(run.pid());
    command("xdotool windowsize " + window + " 360 640");
    sleepMs(1500);
    figures.afterMb = residentMb(run.pid());
    return figures;
}

}  // namespace

// The display number of --display N or --display=N, -1 for none; false for a bad number.
bool displayArgument(int argc, char** argv, int& display) {
    display = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        if (arg == "--display" && i + 1 < argc)
            value = argv[++i];
        else if (arg.rfind("--display=", 0) == 0)
            value = arg.substr(10);
        else
            continue;
        if (!value.empty() && value[0] == ':')
            value.erase(0, 1);
        if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
            return false;
        display = std::stoi(value);
    }
    return true;
}

// The number of starts of --starts N (at least 1), else STARTS.
int startsArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--starts")
            return std::max(1, std::atoi(argv[i + 1]));
    return STARTS;
}

int main(int argc, char** argv) {
    int number = -1;
    if (!displayArgument(argc, argv, number)) {
        std::fprintf(stderr, "usage: WindowBench [--display N] [--starts N]\n");
        return 2;
    }
    const int starts = startsArgument(argc, argv);
    SdlTestDisplay display(1600, 2400, number);
    if (!display.started()) {
        std::printf("WindowBench: no X server (%s); nothing measured.\n", display.error().c_str());
        return 0;
    }
    std::printf("WindowBench: X server on %s (%s)\n", display.name().c_str(),
                number >= 0 ? "as given" : "the first free display");
    WorkDirRemoval removal;
    const std::vector<Setting> list = settings();
    for (const Setting& setting : list) {
        if (!fs::exists(setting.binary)) {
            std::printf("WindowBench: no program at %s; nothing measured.\n", setting.binary.c_str());
            return 0;
        }
    }
    if (!prepareWorkDir()) {
        std::printf("WindowBench: no work folder; nothing measured.\n");
        return 0;
    }
    // The settings take turns, start by start, so that a change in the machine's load meets them
    // alike.
    std::map<std::string, std::vector<double>> firstFrames;
    for (int i = 0; i < starts; ++i) {
        for (const Setting& setting : list) {
            Run run(setting);
            double ms = run.waitForFirstFrame();
            if (ms >= 0)
                firstFrames[setting.name].push_back(ms);
        }
    }

    std::printf("\n%-12s %12s %10s %10s %10s %10s %12s %12s\n", "setting", "first frame", "p90", "menu RSS",
                "idle CPU", "busiest", "large RSS", "after RSS");
    struct Row {
        double firstMs, p90Ms;
        Figures figures;
    };
    std::map<std::string, Row> rows;
    for (const Setting& setting : list) {
        const std::vector<double>& times = firstFrames[setting.name];
        if (times.empty()) {
            std::printf("%-12s unavailable (the program did not start, or has no such setting)\n",
                        setting.name.c_str());
            continue;
        }
        const double firstMs = percentile(times, 0.5), p90Ms = percentile(times, 0.9);
        Figures f = measureOnTheMenu(setting);
        std::printf("%-12s %9.1f ms %7.1f ms %6.1f MiB %8.1f %% %8.1f %% %8.1f MiB %8.1f MiB\n",
                    setting.name.c_str(), firstMs, p90Ms, f.menuMb, f.idlePercent, f.busiestPercent,
                    f.largeMb, f.afterMb);
        std::printf(
            "%-12s ratios to the targets: first frame %.2f of %.0f ms, p90 %.2f of %.0f ms, menu RSS %.2f "
            "of %.0f MiB, busiest CPU %.2f of 10 %%\n",
            "", firstMs / FIRST_FRAME_TARGET_MS, FIRST_FRAME_TARGET_MS, p90Ms / FIRST_FRAME_P90_TARGET_MS,
            FIRST_FRAME_P90_TARGET_MS, f.menuMb / MEMORY_TARGET_MIB, MEMORY_TARGET_MIB,
            f.busiestPercent / SLIDING_TARGET_PERCENT);
        rows[setting.name] = {firstMs, p90Ms, f};
    }
    // The OpenGL renderer, SDL's accelerated one, and the baseline build, measured in the same run.
    for (const char* base : {"accelerated", "baseline"}) {
        if (rows.count(base) == 0)
            continue;
        const Row& b = rows[base];
        for (const char* name : {"auto", "software"}) {
            if (rows.count(name) == 0 || (std::string(base) == "baseline" && std::string(name) != "auto"))
                continue;
            const Row& row = rows[name];
            std::printf(
                "%s against %s: first frame %.2fx, p90 %.2fx, menu RSS %.2fx, busiest CPU %.2fx, "
                "RSS after the resize %.2fx\n",
                name, base, row.firstMs / b.firstMs, row.p90Ms / b.p90Ms,
                row.figures.menuMb / b.figures.menuMb, row.figures.busiestPercent / b.figures.busiestPercent,
                row.figures.afterMb / b.figures.afterMb);
        }
    }
    return 0;
}
