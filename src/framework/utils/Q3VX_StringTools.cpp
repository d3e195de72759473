/*
 * Tells whether an optional text holds any character besides a space.
 */
#include "framework/utils/Q3VX_StringTools.h"

bool Q3VX_StringTools::validateString(const std::optional<std::string>& text) {
    return text && text->find_first_not_of(' ') != std::string::npos;
}
