#pragma once

#include <string>

namespace platform {

// Keeps one text setting in the user's settings file, for a value the user chose in the app (the
// phone's address): the file's other keys stay as they were, a missing file is made, and the file
// is replaced whole (ReplacedFile). A file that is there but is not a plain file holding a JSON
// object (as SettingsLoader would refuse it) is left untouched rather than overwritten.
class SettingsFileKey {
public:
    // False, with `error` saying why (the path first), when the value could not be kept.
    static bool write(const std::string& path, const std::string& key, const std::string& value,
                      std::string& error);
};

}  // namespace platform
