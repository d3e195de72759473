#include "platform/backend/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

WindowFit::Size WindowFit::fit(Size requested, Size usable) {
    if (usable.width <= 0 || usable.height <= 0 || requested.width <= 0 || requested.height <= 0) {
        return requested;
    }
    if (requested.width <= usable.width && requested.height <= usable.height) {
        return requested;
    }
    const double scale =
        std::min(double(usable.width) / requested.width, double(usable.height) / requested.height);
    // Rounded down, so that the result fits; the side that limits comes out exactly.
    auto side = [scale](int length, int limit) {
        return std::clamp(int(std::floor(length * scale + 1e-9)), 1, limit);
    };
    return {side(requested.width, usable.width), side(requested.height, usable.height)};
}

}  // namespace platform
