#pragma once

#include <cstdint>

// The ids of the stage's layers, drawn in this order (SYSTEM on top).
class Q3VX_StageLayerTypes {
public:
    static constexpr std::uint32_t BACKGROUND = 0;
    static constexpr std::uint32_t MIDDLE = 1;
    static constexpr std::uint32_t FOREGROUND = 2;
    static constexpr std::uint32_t INTERFACE = 3;
    static constexpr std::uint32_t LOADER = 4;
    static constexpr std::uint32_t SYSTEM = 5;
};
