/*
 * Carries what Q3VX_SpriteTools::processLabel reads from a frame label to createSecuence.
 */
#pragma once

#include <cstdint>
#include <string>

// One parsed smart label.
class Q3VX_SmartLabelStruct {
public:
    std::string command;
    std::int32_t id = 0;
    std::string start;
    std::string end;
    std::int32_t parameter = 0;
};
