#pragma once

#include <cstdint>

namespace platform {

// Fills a large 32-bit picture with one colour, in bands on a few threads at once. A window's
// picture is fresh shared memory whose every page is allocated by the kernel when it is first
// written: for a full-screen window that is a couple of thousand page faults, which cost far more
// than the writing itself and which several cores take in a fraction of the time one needs.
// Small pictures are filled on the calling thread. Returns once every row is filled.
class ParallelFill {
public:
    // Below this many bytes a picture is filled on the calling thread.
    static constexpr std::int64_t PARALLEL_BYTES = 1 << 20;
    static constexpr int MAX_THREADS = 4;

    static void fill(unsigned char* pixels, int stride, int width, int height, std::uint32_t colour);
    // The number of threads fill() uses for a picture of that many bytes, the caller's included.
    static int threadsFor(std::int64_t bytes);
};

}  // namespace platform
