#pragma once

#include <cstdint>

// The status of a loadable item.
class Q3VX_ItemStatusTypes {
public:
    // Registered, not loaded (also after its content was deleted).
    static constexpr std::int32_t NONE = 0;
    // A load has started.
    static constexpr std::int32_t LOADING = 1;
    // The content is available.
    static constexpr std::int32_t COMPLETE = 2;
    // Loading failed for good.
    static constexpr std::int32_t ERROR = 3;
};
