#pragma once

#include <string>

namespace platform {

// An environment variable the user left unset, set for as long as the object lives and unset
// again when it dies, so that programs started later see the environment the user gave. A
// variable that is set already (even to an empty text) is left alone, and so is an empty value.
//
// The environment is not safe to change while another thread reads it: make and drop the object
// while the calling thread is the only one.
class EnvironmentOverride {
public:
    EnvironmentOverride(const std::string& name, const std::string& value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    // Whether the variable holds the value of this object now.
    bool applied() const { return _applied; }

private:
    std::string _name;
    bool _applied = false;
};

}  // namespace platform
