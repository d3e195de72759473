/*
 * Copies a rectangle row by row, because frame and target may have different row lengths in bytes.
 */
#include "platform/backend/SdlPresenter.h"

#include <cstddef>
#include <cstring>

namespace platform {

void SdlPresenter::copyRows(const FramePixels& frame, const SDL_Rect& pixels, void* to, int pitch) {
    const std::size_t rowBytes = std::size_t(pixels.w) * 4;
    // Nothing is clipped here: the rectangle must already lie within both the frame and the
    // target.
    const unsigned char* from = frame.data + std::size_t(pixels.y) * frame.stride + std::size_t(pixels.x) * 4;
    for (int row = 0; row < pixels.h; ++row) {
        std::memcpy(static_cast<unsigned char*>(to) + std::size_t(row) * pitch,
                    from + std::size_t(row) * frame.stride, rowBytes);
    }
}

}  // namespace platform
