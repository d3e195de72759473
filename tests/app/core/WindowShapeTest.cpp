#include "app/core/WindowShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/ArtworkPackage.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

namespace {

// Every text field under `object` with its height in units of the symbol at its top.
void eachText(const platform::DisplayObject& object, double scale,
              const std::function<void(const platform::TextField&, double)>& visit) {
    const double own = scale * std::abs(object.scaleY());
    if (auto text = dynamic_cast<const platform::TextField*>(&object))
        visit(*text, own);
    if (auto container = dynamic_cast<const platform::DisplayContainer*>(&object))
        for (const auto& child : container->children())
            eachText(*child, own, visit);
}

// The minimum window is the smallest at which the smallest text is drawn MIN_TEXT_PIXELS high.
TEST(WindowShapeTest, TheMinimumKeepsTheSmallestTextReadableOnBothAxes) {
    const WindowShape::Size minimum = WindowShape::minimum();
    EXPECT_EQ(minimum.width, 394);
    EXPECT_EQ(minimum.height, 700);
    const double across = double(minimum.width) / WindowShape::DESIGN_WIDTH;
    const double down = double(minimum.height) / WindowShape::DESIGN_HEIGHT;
    EXPECT_GE(WindowShape::SMALLEST_TEXT * across, WindowShape::MIN_TEXT_PIXELS);
    EXPECT_GE(WindowShape::SMALLEST_TEXT * down, WindowShape::MIN_TEXT_PIXELS);
    EXPECT_LT(WindowShape::SMALLEST_TEXT * (minimum.height - 1) / WindowShape::DESIGN_HEIGHT,
              WindowShape::MIN_TEXT_PIXELS);
}

// No text of the app's screens (symbols "A_..."), on any page of theirs, is smaller than the size
// the minimum window is made for.
TEST(WindowShapeTest, NoTextOfTheAppsArtworkIsSmallerThanTheSmallestCounted) {
    const platform::ArtworkLibrary& library = platform::ArtworkLibrary::app();
    int texts = 0;
    for (const auto& package : library.packages())
        for (const std::string& name : package->symbolNames()) {
            if (name.rfind("A_", 0) != 0)
                continue;
            auto symbol = library.instantiate(name);
            ASSERT_TRUE(symbol) << name;
            auto clip = std::dynamic_pointer_cast<platform::Clip>(symbol);
            const int frames = clip ? clip->totalFrames() : 1;
            for (int frame = 1; frame <= frames; ++frame) {
                if (clip)
                    clip->gotoAndStop(frame);
                eachText(*symbol, 1, [&](const platform::TextField& text, double scale) {
                    ++texts;
                    const double size = text.defaultTextFormat().size.value_or(12) * scale;
                    EXPECT_GE(size + 1e-9, WindowShape::SMALLEST_TEXT)
                        << name << " frame " << frame << " \"" << text.text() << "\"";
                });
            }
        }
    EXPECT_GT(texts, 100);
}

}  // namespace
