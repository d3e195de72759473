#include "app/ui/AppIcon.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/Shape.h"

namespace {
// The emblem's drawing in its own 40 × 40 box, as in the logo button's artwork.
constexpr double BOX = 40;
constexpr std::uint32_t DISC = 0xCEDE00;
constexpr std::uint32_t LETTER = 0x1E1F24;
}  // namespace

std::shared_ptr<platform::BitmapData> AppIcon::image(int size) {
    auto bitmap = platform::BitmapData::create(size, size, true, 0x00000000);
    if (!bitmap)
        return nullptr;
    platform::Shape emblem;
    platform::Graphics& graphics = emblem.graphics();
    graphics.beginFill(DISC);
    graphics.drawCircle(20, 20, 20);
    graphics.endFill();
    graphics.beginFill(LETTER);
    graphics.drawRect(10, 10, 20, 5);
    graphics.drawRect(17.5, 10, 5, 21);
    graphics.endFill();
    bitmap->draw(emblem, platform::Matrix::scaling(size / BOX, size / BOX), true);
    return bitmap;
}
