/*
 * Counts bytes against a cap; releasing stops at zero.
 */
#include "platform/display/ImageBudget.h"

#include <algorithm>

namespace platform {

bool ImageBudget::charge(std::size_t bytes) {
    // Comparing with the room left avoids an overflowing sum, as _used never passes _cap.
    if (bytes > _cap - _used)
        return false;
    _used += bytes;
    return true;
}

void ImageBudget::release(std::size_t bytes) {
    _used -= std::min(bytes, _used);
}

}  // namespace platform
