#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayContainer.h"
#include "platform/display/Rect.h"

namespace platform {

class DisplayRoot;

// A small scene in the app's look that shows what the platform draws: nested containers with
// rounded panels, a labelled clip (a status light on its "encendido" frame), a line chart, an
// image scaled with and without smoothing, an image clipped by a round mask, a half-transparent
// badge, buttons and Spanish text. The run command shows it and screenshots it; tests check it.
//
// The constants give places in design units (640 × 1136) where the scene has a known colour.
class DemoScene {
public:
    static constexpr std::uint32_t BACKGROUND = 0x1E1F24;
    static constexpr std::uint32_t PANEL = 0x2A2C33;
    static constexpr std::uint32_t ACCENT = 0xCEDE00;
    static constexpr std::uint32_t TEXT = 0xFFFFFF;
    static constexpr std::uint32_t SECONDARY = 0x8A8D96;
    static constexpr double BUTTON_RADIUS = 24;

    static constexpr Rect HEADER{20, 20, 600, 150};
    static constexpr Rect CHART{20, 190, 600, 400};
    static constexpr Rect INFO{20, 610, 600, 300};
    static constexpr Rect PRIMARY_BUTTON{40, 950, 270, 96};
    static constexpr Rect SECONDARY_BUTTON{330, 950, 270, 96};
    // The status light: a circle of this radius at this centre, lime on the "encendido" frame.
    static constexpr double LIGHT_X = 80, LIGHT_Y = 680, LIGHT_RADIUS = 28;
    // The image drawn twice, 64 × 64 pixels scaled ×2: blocky, then smoothed.
    static constexpr Rect BLOCKY_IMAGE{300, 640, 128, 128};
    static constexpr Rect SMOOTH_IMAGE{450, 640, 128, 128};
    // The avatar: the image seen through a round mask of this centre and radius.
    static constexpr double AVATAR_X = 560, AVATAR_Y = 95, AVATAR_RADIUS = 50;

    // The Spanish line, white, its box fitted to the text with its top-left corner here.
    static constexpr const char* SPANISH_TEXT = "¿Qué tal? Añade ñ, á é í ó ú ü ¡hola!";
    static constexpr double TEXT_X = 40, TEXT_Y = 840, TEXT_SIZE = 28;

    // Builds the scene and adds it to `root` as the child named "demo", which it returns.
    static std::shared_ptr<DisplayContainer> build(DisplayRoot& root);
};

}  // namespace platform
