#pragma once

#include <cstddef>

namespace platform {

// Writing a buffer to a file descriptor to its last byte: write() may take only part of it, or be
// interrupted by a signal before it takes anything.
class WholeWrite {
public:
    // False when the descriptor refuses a byte; errno then says why.
    static bool to(int fd, const char* data, std::size_t size);
};

}  // namespace platform
