#pragma once

#include <optional>
#include <string>

namespace platform {

// The window's size when it was last closed, kept in the settings folder (window.json beside
// settings.json), so that the next start opens the window as the user left it. Only a windowed
// run writes it; a file that is missing, damaged or holds a size out of range is taken as no size.
//
// The file is a JSON object {"width": W, "height": H} in window coordinates, each from 1 to
// Settings::MAX_WINDOW_SIDE; it is replaced whole (written beside and renamed), so that a crash
// while writing never leaves half a file.
class WindowMemory {
public:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    explicit WindowMemory(std::string path = defaultPath()) : _path(std::move(path)) {}

    // $XDG_CONFIG_HOME/tornevik/window.json (~/.config/tornevik/window.json).
    static std::string defaultPath();
    const std::string& path() const { return _path; }

    std::optional<Size> load() const;
    // Writes the size, making the folder when needed; false (with the file as it was) when the
    // size is out of range or the file cannot be written.
    bool save(Size size) const;

private:
    std::string _path;
};

}  // namespace platform
