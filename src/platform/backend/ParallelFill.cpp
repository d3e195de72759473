#include "platform/backend/ParallelFill.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace platform {

namespace {

// Asks the kernel to allocate the whole pages of the rows at once, which costs less than a fault at
// the first write of each. Where it cannot (an older kernel), the writes take the faults.
void populate(unsigned char* pixels, int stride, int from, int to) {
#if defined(MADV_POPULATE_WRITE)
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start =
        (reinterpret_cast<std::uintptr_t>(pixels + std::size_t(from) * stride) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(pixels + std::size_t(to) * stride) & ~(page - 1);
    if (page > 1 && end > start) {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
#else
    (void)pixels, (void)stride, (void)from, (void)to;
#endif
}

void fillRows(unsigned char* pixels, int stride, int width, int from, int to, std::uint32_t colour) {
    populate(pixels, stride, from, to);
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

ParallelFill::ParallelFill(unsigned char* pixels, int stride, int width, int height, std::uint32_t colour) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const int threads = std::min(threadsFor(std::int64_t(stride) * height), height);
    if (threads == 1) {
        fillRows(pixels, stride, width, 0, height, colour);
        return;
    }
    const int band = (height + threads - 1) / threads;
    _bands.reserve(std::size_t(threads));
    for (int from = 0; from < height; from += band) {
        const int to = std::min(height, from + band);
        try {
            _bands.emplace_back(fillRows, pixels, stride, width, from, to, colour);
        } catch (const std::system_error&) {
            fillRows(pixels, stride, width, from, to, colour);  // no thread to spare: done here
        }
    }
}

void ParallelFill::wait() {
    _bands.clear();  // each band's thread is joined as it goes
}

void ParallelFill::fill(unsigned char* pixels, int stride, int width, int height, std::uint32_t colour) {
    ParallelFill(pixels, stride, width, height, colour).wait();
}

}  // namespace platform
