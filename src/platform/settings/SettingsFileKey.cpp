/*
 * Setting one key means reading the whole JSON object, changing that key in memory and writing
 * everything back, so any failure before the final write leaves the file on disk unchanged.
 */
#include "platform/settings/SettingsFileKey.h"

#include <filesystem>
#include <optional>

#include "platform/io/BoundedFile.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/ReplacedFile.h"
#include "platform/settings/SettingsLoader.h"

namespace platform {

bool SettingsFileKey::write(const std::string& path, const std::string& key, const std::string& value,
                            std::string& error) {
    nlohmann::json document = nlohmann::json::object();
    std::error_code missing;
    // symlink_status does not follow links, so a link with no target still counts as present and
    // goes to the read. A status that cannot be determined goes there too; only a path known to be
    // absent starts from the empty object.
    if (std::filesystem::symlink_status(path, missing).type() != std::filesystem::file_type::not_found) {
        std::string text;
        if (!BoundedFile::read(path, SettingsLoader::MAX_FILE_BYTES, text, error))
            return false;
        std::optional<nlohmann::json> parsed = BoundedJson::parse(text, error);
        if (!parsed || !parsed->is_object()) {
            error = path + " is not a settings file (a JSON object): left as it is";
            return false;
        }
        document = std::move(*parsed);
    }
    document[key] = value;
    if (!ReplacedFile::write(path, document.dump(2) + "\n")) {
        error = path + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace platform
