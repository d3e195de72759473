#pragma once

#include <cstddef>

namespace platform {

// A cap on the pixel memory of a group of images (for instance everything downloaded from the
// network): decoding charges an image's bytes before it takes them, and the image gives them back
// when it is destroyed. Hold it by shared_ptr; every image charged to it keeps it alive.
// For the main thread only.
class ImageBudget {
public:
    explicit ImageBudget(std::size_t capBytes) : _cap(capBytes) {}
    ImageBudget(const ImageBudget&) = delete;
    ImageBudget& operator=(const ImageBudget&) = delete;

    std::size_t used() const { return _used; }

    // Charges `bytes`; false, and nothing charged, when that would pass the cap.
    bool charge(std::size_t bytes);
    void release(std::size_t bytes);

private:
    std::size_t _cap;
    std::size_t _used = 0;
};

}  // namespace platform
