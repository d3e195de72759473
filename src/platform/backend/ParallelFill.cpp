#include "platform/backend/ParallelFill.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

void fillRows(unsigned char* pixels, int stride, int width, int from, int to, std::uint32_t colour) {
    for (int y = from; y < to; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * stride);
        std::fill_n(row, width, colour);
    }
}

}  // namespace

int ParallelFill::threadsFor(std::int64_t bytes) {
    if (bytes < PARALLEL_BYTES) {
        return 1;
    }
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::min(cores, MAX_THREADS);
}

void ParallelFill::fill(unsigned char* pixels, int stride, int width, int height, std::uint32_t colour) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const int threads = std::min(threadsFor(std::int64_t(stride) * height), height);
    const int band = (height + threads - 1) / threads;
    std::vector<std::jthread> helpers;
    helpers.reserve(std::size_t(threads - 1));
    // The caller takes the first band itself; the helpers the others. A thread that cannot start
    // leaves its band to the caller.
    for (int from = band; from < height; from += band) {
        const int to = std::min(height, from + band);
        try {
            helpers.emplace_back(fillRows, pixels, stride, width, from, to, colour);
        } catch (const std::system_error&) {
            fillRows(pixels, stride, width, from, to, colour);
        }
    }
    fillRows(pixels, stride, width, 0, std::min(height, band), colour);
}

}  // namespace platform
