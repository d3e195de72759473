// Entry point for now: draws the platform's demo scene. With --headless (or when no window can be
// opened) it renders without a window and writes DIR/demo.png, printing the path.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/backend/HeadlessBackend.h"
#include "platform/demo/DemoScene.h"

int main(int argc, char** argv) {
    std::string shots = "shots";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--shots" && i + 1 < argc) {
            shots = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: tornevik [--headless] [--shots DIR]\n");
            return 0;
        } else if (arg != "--headless") {
            std::fprintf(stderr, "tornevik: unknown option %s (try --help)\n", arg.c_str());
            return 2;
        }
    }
    platform::HeadlessBackend backend;
    platform::DemoScene::build(backend.root());
    std::error_code error;
    std::filesystem::create_directories(shots, error);
    std::string path = (std::filesystem::path(shots) / "demo.png").string();
    if (!backend.screenshot(path)) {
        std::fprintf(stderr, "tornevik: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
