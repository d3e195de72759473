/*
 * Turns a tick rate into a timer period by whole-number division, after turning away the zero that
 * cannot be divided by.
 */
#include "framework/core/Q3VX_UtilsConverter.h"

#include "framework/system/debug/console/Q3VX_Console.h"

std::int32_t Q3VX_UtilsConverter::frameToMillosecondInOneSecond(std::uint32_t frames) {
    if (frames == 0) {
        Q3VX_Console::getInstance().addLog("Q3VX_UtilsConverter::frameToMillosecondInOneSecond",
                                           "frames must be greater than 0",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return -1;
    }
    // For example 30 gives 33, and a rate above 1000 gives 0.
    return static_cast<std::int32_t>(1000u / frames);
}
