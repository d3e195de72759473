#pragma once

#include <optional>
#include <string>

// An object whose properties the console's watch pane can read by name. Each read returns the
// property's current value as text, or none when the object has no property of that name.
class IWatchable {
public:
    virtual ~IWatchable() = default;
    virtual std::optional<std::string> watchProperty(const std::string& name) const = 0;
};
