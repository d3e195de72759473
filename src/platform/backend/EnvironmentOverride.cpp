/*
 * Sets a variable on construction and removes it on destruction; _applied links the two, so a
 * value the user gave is never removed.
 */
#include "platform/backend/EnvironmentOverride.h"

#include <cstdlib>

namespace platform {

EnvironmentOverride::EnvironmentOverride(const std::string& name, const std::string& value) : _name(name) {
    if (!name.empty() && !value.empty() && std::getenv(name.c_str()) == nullptr) {
        _applied = setenv(name.c_str(), value.c_str(), 1) == 0;
    }
}

EnvironmentOverride::~EnvironmentOverride() {
    if (_applied) {
        unsetenv(_name.c_str());
    }
}

}  // namespace platform
