/*
 * Starts an Xvfb process whose screen is a file in a fresh folder, then lets tests send input and
 * read pixels. The constructor does the work in order: folder, pipe, fork, then a wait for the
 * display number that the server writes into the pipe. Any failure leaves the display number at -1
 * and a reason in the error text. Input goes through the xdotool program, while pixels come
 * straight from the screen file without an X connection.
 */
#include "support/SdlTestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 would overflow a
// signed int. Bytes 00 00 01 02 give 258.
std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Runs a program found on PATH and waits for it; -1 when it cannot be started.
int runProgram(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A program ended by a signal has no exit status, so it also counts as -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With "/usr/bin:/bin" the passes start at 0 and 9; start then becomes 14, past the size of
    // 13, which ends the loop.
    while (start <= directories.size()) {
        std::size_t end = directories.find(':', start);
        if (end == std::string::npos) {
            end = directories.size();
        }
        std::string candidate = directories.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

SdlTestDisplay::SdlTestDisplay(int width, int height, int display) {
    std::error_code noTemp;
    // mkdtemp overwrites the X characters in place, so the pattern afterwards holds the real
    // folder name.
    std::string pattern = (std::filesystem::temp_directory_path(noTemp) / "tornevik-xvfb-XXXXXX").string();
    if (noTemp || mkdtemp(pattern.data()) == nullptr) {
        _error = "cannot make a directory for the X server's screen";
        return;
    }
    _directory = pattern;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        _error = "cannot make a pipe";
        return;
    }
    // The child inherits the pipe's write end across exec under the same number, so passing that
    // number as text is enough.
    std::string fd = std::to_string(pipeFds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> command = {"Xvfb",   "-displayfd", fd,          "-screen", "0",       screen,
                                        "-fbdir", _directory,   "-nolisten", "tcp",     "-noreset"};
    if (display >= 0) {
        command.insert(command.begin() + 1, ":" + std::to_string(display));
    }
    // Looked up before the fork so that a missing program gets its own message instead of looking
    // like a failed start.
    std::string program = findProgram("Xvfb");
    if (program.empty()) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        _error = "Xvfb is not installed (package xvfb)";
        return;
    }
    // These pointers refer into the strings of command, which must not change from here until
    // execv. Building the array before the fork keeps allocation out of the child.
    std::vector<char*> argv;
    for (auto& arg : command) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The server must not outlive a test that crashes, nor hold the test's output open.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        close(pipeFds[0]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this end open, a server that died early would never produce end of
    // file on the read below.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        _error = "cannot start Xvfb";
        return;
    }
    _pid = pid;
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd readable{pipeFds[0], POLLIN, 0};
    // Each byte gets its own wait of up to 10 seconds. A newline, end of file or a timeout ends
    // the loop, so "12" and a newline give display 12.
    while (poll(&readable, 1, 10000) > 0) {
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        _error = display >= 0 ? "Xvfb did not start on :" + std::to_string(display) + " (is it in use?)"
                              : "Xvfb did not start";
        return;
    }
    _display = std::atoi(number.c_str());
    // Programs started later inherit this, which is how xdotool finds the server.
    setenv("DISPLAY", name().c_str(), 1);
}

SdlTestDisplay::~SdlTestDisplay() {
    // The check matters because kill with -1 would signal every process the user may signal.
    // Waiting for the exit comes before the folder is removed, as the server keeps its screen file
    // there.
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    if (!_directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_directory, ignored);
    }
}

bool SdlTestDisplay::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return started() && runProgram(command) == 0;
}

// The screen file is an XWD image: a header of big-endian 32-bit fields, the window name, the
// colour table, then the pixels.
std::uint32_t SdlTestDisplay::screenPixel(int x, int y) const {
    std::ifstream file(_directory + "/Xvfb_screen0", std::ios::binary);
    unsigned char header[100];
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) {
        return NO_PIXEL;
    }
    auto field = [&header](int index) { return bigEndian32(header + index * 4); };
    std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    if (bitsPerPixel != 32 || x < 0 || y < 0 || std::uint32_t(x) >= width || std::uint32_t(y) >= height) {
        return NO_PIXEL;
    }
    // Each colour table entry takes 12 bytes and each pixel 4. With a header of 160, 256 colours
    // and 2560 bytes per line, point (10, 2) is at 160 + 3072 + 5120 + 40 = 8392.
    std::streamoff offset = std::streamoff(headerSize) + std::streamoff(colours) * 12 +
                            std::streamoff(y) * bytesPerLine + std::streamoff(x) * 4;
    unsigned char p[4];
    file.seekg(offset);
    if (!file.read(reinterpret_cast<char*>(p), 4)) {
        return NO_PIXEL;
    }
    std::uint32_t value = byteOrder == 0 ? std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                                               std::uint32_t(p[1]) << 8 | p[0]
                                         : bigEndian32(p);
    // Clearing the top byte keeps a real pixel from ever equalling NO_PIXEL.
    return value & 0xFFFFFF;
}
