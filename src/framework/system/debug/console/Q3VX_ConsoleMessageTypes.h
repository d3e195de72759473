#pragma once

#include <cstdint>

// The built-in message types of the log channel and the text colours the log pane shows them in
// (0xRRGGBB). The type name is also the label of the type in the type pane.
class Q3VX_ConsoleMessageTypes {
public:
    static constexpr const char* LOG = "Log";
    static constexpr const char* ERROR = "Error";
    static constexpr const char* NETWORKING_OUTPUT = "Net Output";
    static constexpr const char* NETWORKING_INPUT = "Net Input";
    static constexpr const char* FRAMEWORK_ERROR = "Framework Error";
    static constexpr const char* WARNING = "Warning";

    static constexpr std::uint32_t LOG_COLOR = 0x000000;
    static constexpr std::uint32_t ERROR_COLOR = 0xFF0000;
    static constexpr std::uint32_t NETWORKING_OUTPUT_COLOR = 0x000099;
    static constexpr std::uint32_t NETWORKING_INPUT_COLOR = 0x003300;
    static constexpr std::uint32_t FRAMEWORK_ERROR_COLOR = 0xAA0000;
    static constexpr std::uint32_t WARNING_COLOR = 0xCC33FF;
};
