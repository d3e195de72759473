#pragma once

namespace platform {

// Whether a display is a phone's: portrait (taller than wide) and narrow, at most MAX_WIDTH_INCHES
// wide where the display tells its density, else at most MAX_WIDTH_PIXELS wide. A desktop monitor
// turned to portrait is wider than that in inches, and a phone's window system that counts in
// scaled units (Wayland on a 720 × 1440 phone at scale 2 gives 360 × 720) stays below the pixel
// bound.
class PhoneScreen {
public:
    static constexpr double MAX_WIDTH_INCHES = 4.5;
    static constexpr int MAX_WIDTH_PIXELS = 900;

    // `dotsPerInch`: the display's horizontal density, 0 or less when unknown.
    static bool looksLikePhone(int width, int height, double dotsPerInch);
};

}  // namespace platform
