#pragma once

#include <memory>

namespace platform {
class BitmapData;
}

// The app's emblem as an image, for the window's icon: the lime disc with the dark "T" that the
// side menu's logo shows, on a transparent square.
class AppIcon {
public:
    static constexpr int DEFAULT_SIZE = 128;

    // A square image of `size` pixels; nullptr for a size a BitmapData cannot have.
    static std::shared_ptr<platform::BitmapData> image(int size = DEFAULT_SIZE);
};
