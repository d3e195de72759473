#pragma once

#include <memory>

namespace platform {
class BitmapData;
}

// The app icon as an image, for the window: the design of assets/icons/tornevik.svg (the lime
// emblem of the title bar on a dark rounded square), drawn at any size so that the window needs no
// file from the installation.
class AppIcon {
public:
    static constexpr int DEFAULT_SIZE = 128;

    // A square image of `size` pixels; nullptr for a size a BitmapData cannot have.
    static std::shared_ptr<platform::BitmapData> image(int size = DEFAULT_SIZE);
};
