#include "platform/backend/PhoneScreen.h"

#include <gtest/gtest.h>

using platform::PhoneScreen;

TEST(PhoneScreenTest, PortraitAndNarrowIsAPhone) {
    struct Case {
        int width, height;
        double dpi;
        bool phone;
    };
    const Case cases[] = {
        {720, 1440, 268, true},   // a 5.7-inch phone at its pixel size
        {360, 720, 0, true},      // the same at Wayland's scale 2, density unknown
        {1080, 2280, 0, false},   // unknown density: too many pixels to tell, a desktop window
        {1080, 2280, 402, true},  // the same phone when the density is known
        {1080, 1920, 92, false},  // a 24-inch monitor turned to portrait
        {1440, 720, 268, false},  // a phone held sideways: landscape
        {1920, 1080, 0, false},   // a desktop monitor
        {800, 800, 0, false},     // square is not portrait
        {0, 0, 0, false},         // no display
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhoneScreen::looksLikePhone(c.width, c.height, c.dpi), c.phone)
            << c.width << "x" << c.height << " at " << c.dpi << " dpi";
    }
}
