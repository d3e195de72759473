/*
 * Keeps one window size as a small JSON file and reads it back. Loading goes through checks of the
 * file, its JSON form and both sides, and the first that fails ends it with no size. Saving tests
 * both sides against the same limits before the file is touched.
 */
#include "platform/settings/WindowMemory.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/io/ReplacedFile.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsLoader.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A file larger than this is not one this class wrote.
constexpr std::uintmax_t MAX_FILE_BYTES = 4096;

bool inRange(int side) {
    return side >= 1 && side <= Settings::MAX_WINDOW_SIDE;
}

std::optional<int> side(const nlohmann::json& document, const char* key) {
    auto value = document.find(key);
    if (value == document.end() || !value->is_number_integer()) {
        return std::nullopt;
    }
    // Compared as 64 bits before the narrowing to int: 4294967297 is turned down here, where a
    // plain int would have made it 1.
    auto number = value->get<long long>();
    if (number < 1 || number > Settings::MAX_WINDOW_SIDE) {
        return std::nullopt;
    }
    return int(number);
}

}  // namespace

std::string WindowMemory::defaultPath() {
    return (fs::path(SettingsLoader::defaultSettingsPath()).parent_path() / "window.json").string();
}

std::optional<WindowMemory::Size> WindowMemory::load() const {
    std::error_code error;
    // When the size cannot be read, file_size() gives the largest number there is, which the bound
    // turns down as well.
    if (!fs::is_regular_file(_path, error) || fs::file_size(_path, error) > MAX_FILE_BYTES || error) {
        return std::nullopt;
    }
    std::ifstream in(_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off, so bad JSON comes back as a discarded value.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    std::optional<int> width = side(document, "width");
    std::optional<int> height = side(document, "height");
    if (!width || !height) {
        return std::nullopt;
    }
    return Size{*width, *height};
}

bool WindowMemory::save(Size size) const {
    if (!inRange(size.width) || !inRange(size.height)) {
        return false;
    }
    return ReplacedFile::write(_path,
                               nlohmann::json{{"width", size.width}, {"height", size.height}}.dump() + "\n");
}

}  // namespace platform
