#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A private X server (Xvfb) for window tests: it picks a free display number itself (or takes the
// one it is given), keeps its screen in a file under the temporary folder ($TMPDIR, else /tmp)
// that the tests read as a screenshot, and is stopped by the destructor. The tests drive it with
// xdotool, as a user would.
class SdlTestDisplay {
public:
    // `display`: the number to serve, or -1 for the first free one.
    SdlTestDisplay(int width, int height, int display = -1);
    ~SdlTestDisplay();
    SdlTestDisplay(const SdlTestDisplay&) = delete;
    SdlTestDisplay& operator=(const SdlTestDisplay&) = delete;

    // False, with the reason in error(), when Xvfb is missing or did not start.
    bool started() const { return _display >= 0; }
    const std::string& error() const { return _error; }
    // ":N", also put into DISPLAY by the constructor.
    std::string name() const { return ":" + std::to_string(_display); }

    // Runs xdotool with these arguments against this display; true when it succeeded.
    bool xdotool(const std::vector<std::string>& arguments) const;
    // The screen's colour at a point, 0xRRGGBB; 0xFF000000 when it cannot be read.
    std::uint32_t screenPixel(int x, int y) const;

    static constexpr std::uint32_t NO_PIXEL = 0xFF000000;

private:
    int _display = -1;
    int _pid = -1;
    std::string _directory;
    std::string _error;
};
