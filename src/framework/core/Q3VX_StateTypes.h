#pragma once

#include <cstdint>

// The status of a state.
class Q3VX_StateTypes {
public:
    // Usable; the status of a freshly built state.
    static constexpr std::int32_t READY = 0;
    // Preloading its resources.
    static constexpr std::int32_t LOADING = 1;
};
