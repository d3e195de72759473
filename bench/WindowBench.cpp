// The real program in a window on a private X server (Xvfb, as on a machine without a GPU), for each
// renderer setting: the time from starting the process to its first frame with content on screen
// (median of several starts, target 100 ms); then, on the main menu, its resident memory (target
// 80 MB), its CPU while idle and in the busiest half second (which holds a slide of the banner
// strip; target well under 10 % of a core), and its memory after the window was made large and
// small again. The figures are printed with their ratios to the targets at the end.
//
// The program is the tornevik binary of this build (or $TORNEVIK_BINARY). It runs with a fresh
// home and a store that holds a registration and a recent weigh-in, so that it goes to the main
// menu. Without Xvfb, or when the binary does not start, it says so and measures nothing.
//
// Several people may run it at once on one machine: everything it writes lies in a folder of its
// own under the temporary folder ($TMPDIR, else /tmp), removed at the end, and its X server takes
// the display number given (--display N) or the first free one; the number is printed.
//
//   WindowBench [--display N] [benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

#include "RecordingReporter.h"
#include "app/utils/storage/HistoryTables.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/LocalDate.h"
#include "support/SdlTestDisplay.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int STARTS = 9;
constexpr double FIRST_FRAME_TARGET_MS = 100;
constexpr double MEMORY_TARGET_MB = 80;
constexpr double SLIDING_TARGET_PERCENT = 10;
// The main menu is up once the intro has routed and the screen transition has ended.
constexpr int MENU_SETTLE_MS = 4000;
// Long enough to hold two banner slides (one every 5 s).
constexpr int CPU_WINDOW_MS = 10500;
constexpr int CPU_SAMPLE_MS = 100;
constexpr int BUSIEST_SAMPLES = 5;  // the busiest half second

struct Setting {
    std::string name;
    std::vector<std::string> arguments;
};

const std::vector<Setting> SETTINGS = {
    {"auto", {}},
    {"software", {"--renderer", "software"}},
    {"accelerated", {"--renderer", "accelerated"}},
};

std::string binary() {
    const char* chosen = std::getenv("TORNEVIK_BINARY");
    return chosen && *chosen ? chosen : TORNEVIK_BINARY_PATH;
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
    std::string today = platform::LocalDate::today().format();
    auto opened = platform::KeyValueStore::open((workDir() / "store.db").string(), HistoryTables::layouts());
    if (!opened.store)
        return false;
    opened.store->set("basicData", {{"peso", 80}, {"email", "ana@example.com"}, {"fecha", today}});
    opened.store->set(
        "controlPeso",
        nlohmann::json::array(
            {{{"peso", 80}, {"fecha", today}, {"msFecha", platform::LocalDate::nowEpochMs()}}}));
    return opened.store->flush();
}

// The program running, its standard output on a pipe.
class Run {
public:
    explicit Run(const std::vector<std::string>& extra) {
        int out[2];
        if (pipe(out) != 0)
            return;
        std::vector<std::string> args = {binary(),
                                         "--store",
                                         (workDir() / "store.db").string(),
                                         "--server",
                                         "http://127.0.0.1:9",
                                         "--graph",
                                         "http://127.0.0.1:9"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"TORNEVIK_REPORT_FIRST_FRAME=1", "HOME=" + workDir().string(),
                                        "XDG_CONFIG_HOME=" + (workDir() / "config").string(),
                                        "XDG_DATA_HOME=" + (workDir() / "data").string()};
        for (const char* name : {"DISPLAY", "PATH", "LANG"})
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        _started = Clock::now();
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        _out = out[0];
    }

    ~Run() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0)
            close(_out);
    }

    pid_t pid() const { return _pid; }

    // Milliseconds from the start to the "first frame" line; negative when it did not come.
    double waitForFirstFrame() {
        std::string line;
        auto deadline = _started + std::chrono::seconds(10);
        while (_pid > 0 && Clock::now() < deadline) {
            pollfd readable{_out, POLLIN, 0};
            if (poll(&readable, 1, 100) <= 0)
                continue;
            char c = 0;
            if (read(_out, &c, 1) != 1)
                return -1;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line == "first frame")
                return std::chrono::duration<double, std::milli>(Clock::now() - _started).count();
            line.clear();
        }
        return -1;
    }

private:
    pid_t _pid = -1;
    int _out = -1;
    Clock::time_point _started;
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

void startToFirstFrame(benchmark::State& state, const Setting* setting) {
    for (auto _ : state) {
        Run run(setting->arguments);
        double ms = run.waitForFirstFrame();
        if (ms < 0) {
            state.SkipWithError("no first frame (the program did not start, or has no such setting)");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

struct Figures {
    double menuMb = -1, largeMb = -1, afterMb = -1;
    double idlePercent = -1, busiestPercent = -1;
};

Figures measureOnTheMenu(const Setting& setting) {
    Figures figures;
    Run run(setting.arguments);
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int number = -1;
    if (!displayArgument(argc, argv, number)) {
        std::fprintf(stderr, "usage: WindowBench [--display N] [benchmark options]\n");
        return 2;
    }
    SdlTestDisplay display(1600, 2400, number);
    if (!display.started()) {
        std::printf("WindowBench: no X server (%s); nothing measured.\n", display.error().c_str());
        return 0;
    }
    std::printf("WindowBench: X server on %s (%s)\n", display.name().c_str(),
                number >= 0 ? "as given" : "the first free display");
    WorkDirRemoval removal;
    if (!fs::exists(binary()) || !prepareWorkDir()) {
        std::printf("WindowBench: no program at %s, or no work folder; nothing measured.\n",
                    binary().c_str());
        return 0;
    }
    for (const Setting& setting : SETTINGS) {
        benchmark::RegisterBenchmark(("StartToFirstFrame/" + setting.name).c_str(), startToFirstFrame,
                                     &setting)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(STARTS)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    RecordingReporter reporter("median");
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-12s %12s %10s %10s %10s %12s %12s\n", "renderer", "first frame", "menu RSS", "idle CPU",
                "busiest", "large RSS", "after RSS");
    struct Row {
        double firstMs;
        Figures figures;
    };
    std::map<std::string, Row> rows;
    for (const Setting& setting : SETTINGS) {
        double firstMs = reporter.times.count("StartToFirstFrame/" + setting.name)
                             ? reporter.times["StartToFirstFrame/" + setting.name] / 1000
                             : -1;
        if (firstMs < 0) {
            std::printf("%-12s unavailable\n", setting.name.c_str());
            continue;
        }
        Figures f = measureOnTheMenu(setting);
        std::printf("%-12s %9.1f ms %7.1f MB %8.1f %% %8.1f %% %9.1f MB %9.1f MB\n", setting.name.c_str(),
                    firstMs, f.menuMb, f.idlePercent, f.busiestPercent, f.largeMb, f.afterMb);
        std::printf(
            "%-12s ratios to the targets: first frame %.2f of 100 ms, menu RSS %.2f of 80 MB, "
            "busiest CPU %.2f of 10 %%\n",
            "", firstMs / FIRST_FRAME_TARGET_MS, f.menuMb / MEMORY_TARGET_MB,
            f.busiestPercent / SLIDING_TARGET_PERCENT);
        rows[setting.name] = {firstMs, f};
    }
    // The OpenGL renderer, SDL's accelerated one, is the baseline measured in the same run.
    if (rows.count("accelerated") != 0) {
        const Row& gl = rows["accelerated"];
        for (const char* name : {"auto", "software"}) {
            if (rows.count(name) == 0)
                continue;
            const Row& row = rows[name];
            std::printf(
                "%s against accelerated: first frame %.2fx, menu RSS %.2fx, busiest CPU %.2fx, "
                "RSS after the resize %.2fx\n",
                name, row.firstMs / gl.firstMs, row.figures.menuMb / gl.figures.menuMb,
                row.figures.busiestPercent / gl.figures.busiestPercent,
                row.figures.afterMb / gl.figures.afterMb);
        }
    }
    return 0;
}
