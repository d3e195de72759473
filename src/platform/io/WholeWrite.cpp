/*
 * Repeats write() from the first byte not yet taken until the buffer is used up.
 */
#include "platform/io/WholeWrite.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool WholeWrite::to(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, so the loop cannot spin without progress.
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace platform
