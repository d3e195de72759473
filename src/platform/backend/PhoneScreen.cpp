/*
 * Tests the shape first, then the width: 1080 pixels at 400 dots per inch are 2.7 inches and pass.
 */
#include "platform/backend/PhoneScreen.h"

namespace platform {

bool PhoneScreen::looksLikePhone(int width, int height, double dotsPerInch) {
    if (width <= 0 || height <= width) {
        return false;
    }
    if (dotsPerInch > 0) {
        return width / dotsPerInch <= MAX_WIDTH_INCHES;
    }
    return width <= MAX_WIDTH_PIXELS;
}

}  // namespace platform
