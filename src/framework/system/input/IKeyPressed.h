#pragma once

#include <cstdint>

// Receives every key press and release; the codes are those of Q3VX_KeyCodes.
class IKeyPressed {
public:
    virtual ~IKeyPressed() = default;
    virtual void onKeyDown(std::int32_t keyCode) = 0;
    virtual void onKeyUp(std::int32_t keyCode) = 0;
};
