#include "app/ui/AppIcon.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/Shape.h"

namespace {
// The icon's drawing in the 256 × 256 box of its SVG.
constexpr double BOX = 256;
constexpr std::uint32_t BACKGROUND = 0x1E1F24;
constexpr std::uint32_t DISC = 0xCEDE00;
}  // namespace

std::shared_ptr<platform::BitmapData> AppIcon::image(int size) {
    auto bitmap = platform::BitmapData::create(size, size, true, 0x00000000);
    if (!bitmap)
        return nullptr;
    platform::Shape icon;
    platform::Graphics& graphics = icon.graphics();
    graphics.beginFill(BACKGROUND);
    graphics.drawRoundRect(8, 8, 240, 240, 104, 104);
    graphics.endFill();
    graphics.beginFill(DISC);
    graphics.drawCircle(128, 128, 88);
    graphics.endFill();
    graphics.beginFill(BACKGROUND);
    // The letter's bar and stem do not overlap: a fill leaves where its shapes overlap empty.
    graphics.drawRect(84, 84, 88, 22);
    graphics.drawRect(117, 106, 22, 70);
    graphics.endFill();
    bitmap->draw(icon, platform::Matrix::scaling(size / BOX, size / BOX), true);
    return bitmap;
}
