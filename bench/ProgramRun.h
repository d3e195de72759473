#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program the benchmarks start: its standard output on a pipe that they read line by line, its
// standard error thrown away, and only the environment given. Destroying a run that has not
// finished ends it.
class ProgramRun {
public:
    using Clock = std::chrono::steady_clock;

    // What the finished process used: its exit status, the CPU time of all its threads and its
    // peak resident memory.
    struct Usage {
        int status = -1;
        double cpuMs = 0;
        double peakKb = 0;
    };

    ProgramRun(std::vector<std::string> args, std::vector<std::string> env) {
        int out[2];
        if (args.empty() || pipe(out) != 0)
            return;
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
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

    ~ProgramRun() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0)
            close(_out);
    }

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return _pid; }
    Clock::time_point started() const { return _started; }

    // The next line of output that starts with `prefix`, read within `timeout` of the start;
    // nothing when the program ended or the time ran out first.
    std::optional<std::string> waitForLine(const std::string& prefix,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::string line;
        const auto deadline = _started + timeout;
        while (_pid > 0 && Clock::now() < deadline) {
            pollfd readable{_out, POLLIN, 0};
            if (poll(&readable, 1, 100) <= 0)
                continue;
            char c = 0;
            if (read(_out, &c, 1) != 1)
                return std::nullopt;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.rfind(prefix, 0) == 0)
                return line;
            line.clear();
        }
        return std::nullopt;
    }

    // Waits until the program ends (reading away its output) and gives what it used.
    std::optional<Usage> finish() {
        if (_pid <= 0)
            return std::nullopt;
        char buffer[4096];
        while (read(_out, buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        rusage usage{};
        const pid_t ended = wait4(_pid, &status, 0, &usage);
        _pid = -1;
        if (ended <= 0)
            return std::nullopt;
        auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        return Usage{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ms(usage.ru_utime) + ms(usage.ru_stime),
                     double(usage.ru_maxrss)};
    }

private:
    pid_t _pid = -1;
    int _out = -1;
    Clock::time_point _started;
};
