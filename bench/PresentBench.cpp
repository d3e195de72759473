// Uploading a frame into the window's texture: through a streaming texture (lock, copy the rows,
// unlock) against SDL_UpdateTexture, the baseline, for a whole frame and for a damaged strip. Each
// render driver that starts here is measured; the ratios to the baseline are printed at the end.
// Runs on SDL's offscreen video driver (no display needed); without any video driver it says so
// and measures nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "RecordingReporter.h"

namespace {

// A 2× phone screen showing the 360 × 640 view; a damaged banner strip is a tenth of it.
constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
constexpr int STRIP_HEIGHT = 128;

struct Target {
    std::string driver;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* streaming = nullptr;
};

std::vector<std::uint32_t> makeFrame() {
    std::vector<std::uint32_t> frame(std::size_t(WIDTH) * HEIGHT);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    }
    return frame;
}

const std::vector<std::uint32_t>& frame() {
    static const std::vector<std::uint32_t> pixels = makeFrame();
    return pixels;
}

void lockAndCopy(SDL_Texture* texture, int top, int rows) {
    SDL_Rect area{0, top, WIDTH, rows};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &area, &pixels, &pitch) != 0) {
        return;
    }
    const std::uint32_t* source = frame().data() + std::size_t(top) * WIDTH;
    for (int row = 0; row < rows; ++row) {
        std::memcpy(static_cast<char*>(pixels) + std::size_t(row) * pitch, source + std::size_t(row) * WIDTH,
                    std::size_t(WIDTH) * 4);
    }
    SDL_UnlockTexture(texture);
}

// The upload alone is compared: drawing the texture into the window afterwards costs the same
// whichever way it was filled. (A driver must copy the caller's pixels before the call returns,
// so no upload work is left hidden for later.)

void updateFrame(benchmark::State& state, const Target* target) {
    for (auto _ : state) {
        SDL_UpdateTexture(target->streaming, nullptr, frame().data(), WIDTH * 4);
        benchmark::ClobberMemory();
    }
}

void lockFrame(benchmark::State& state, const Target* target) {
    for (auto _ : state) {
        lockAndCopy(target->streaming, 0, HEIGHT);
        benchmark::ClobberMemory();
    }
}

void lockStrip(benchmark::State& state, const Target* target) {
    for (auto _ : state) {
        lockAndCopy(target->streaming, HEIGHT - STRIP_HEIGHT, STRIP_HEIGHT);
        benchmark::ClobberMemory();
    }
}

bool open(Target& target) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, target.driver.c_str());
    target.window = SDL_CreateWindow("PresentBench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN);
    if (target.window == nullptr) {
        return false;
    }
    target.renderer = SDL_CreateRenderer(target.window, -1, 0);
    if (target.renderer != nullptr) {
        target.streaming = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
    }
    if (target.streaming == nullptr) {
        if (target.renderer != nullptr) {
            SDL_DestroyRenderer(target.renderer);
        }
        SDL_DestroyWindow(target.window);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("PresentBench: no video driver (%s); nothing measured.\n", SDL_GetError());
        return 0;
    }
    std::vector<Target> targets;
    for (const char* driver : {"software", "opengl", "opengles2"}) {
        Target target;
        target.driver = driver;
        if (open(target)) {
            targets.push_back(target);
        } else {
            std::printf("PresentBench: render driver %s unavailable (%s)\n", driver, SDL_GetError());
        }
    }
    for (const auto& target : targets) {
        const Target* t = &target;
        benchmark::RegisterBenchmark(("UpdateTexture/frame/" + t->driver).c_str(), updateFrame, t);
        benchmark::RegisterBenchmark(("LockCopy/frame/" + t->driver).c_str(), lockFrame, t);
        benchmark::RegisterBenchmark(("LockCopy/damagedStrip/" + t->driver).c_str(), lockStrip, t);
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& target : targets) {
        double baseline = reporter.times["UpdateTexture/frame/" + target.driver];
        double frameLock = reporter.times["LockCopy/frame/" + target.driver];
        double stripLock = reporter.times["LockCopy/damagedStrip/" + target.driver];
        if (baseline > 0 && frameLock > 0 && stripLock > 0) {
            std::printf("%s: SDL_UpdateTexture / lock+copy, whole frame: %.2fx; damaged strip only: %.2fx\n",
                        target.driver.c_str(), baseline / frameLock, baseline / stripLock);
        }
        SDL_DestroyTexture(target.streaming);
        SDL_DestroyRenderer(target.renderer);
        SDL_DestroyWindow(target.window);
    }
    SDL_Quit();
    return 0;
}
