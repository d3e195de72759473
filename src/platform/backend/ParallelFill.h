#pragma once

#include <cstdint>
#include <thread>
#include <vector>

namespace platform {

// Fills a large 32-bit picture with one colour, in bands on a few threads at once. A window's
// picture is fresh shared memory whose every page is allocated by the kernel when it is first
// written: for a full-screen window that is a couple of thousand page faults, which cost far more
// than the writing itself and which several cores take in a fraction of the time one needs.
//
// An object fills in the background from its construction until wait() or its end, during which
// nobody else may touch the pixels; fill() waits at once. Small pictures are filled on the
// calling thread before the constructor returns.
class ParallelFill {
public:
    // Below this many bytes a picture is filled on the calling thread.
    static constexpr std::int64_t PARALLEL_BYTES = 1 << 20;
    static constexpr int MAX_THREADS = 4;

    ParallelFill(unsigned char* pixels, int stride, int width, int height, std::uint32_t colour);
    ~ParallelFill() { wait(); }
    ParallelFill(const ParallelFill&) = delete;
    ParallelFill& operator=(const ParallelFill&) = delete;

    // Returns once every row is filled.
    void wait();

    static void fill(unsigned char* pixels, int stride, int width, int height, std::uint32_t colour);
    // The number of threads that fill a picture of that many bytes.
    static int threadsFor(std::int64_t bytes);

private:
    std::vector<std::jthread> _bands;
};

}  // namespace platform
