#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/ImageBudget.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

// The pictures the side menu downloads (the online banners and the profile picture), bounded by
// what they are for: a strip 640 units wide and a 75-unit square. A file larger than MAX_FILE_BYTES
// is not even received; a picture of more than MAX_SIDE pixels on a side, or one that would take
// the pictures alive past MAX_TOTAL_BYTES of pixel memory, is refused like a broken image, before
// its pixels take any memory. Pictures give their share back when they are destroyed.
class DownloadedPicture {
public:
    static constexpr int MAX_SIDE = 2048;
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t(16) << 20;
    static constexpr std::size_t MAX_TOTAL_BYTES = std::size_t(64) << 20;

    // The GET of a picture at `url`.
    static platform::HttpRequest request(const std::string& url);
    // The picture of a completed download; nullptr for a failed download, bytes that are not an
    // image, or a picture past the bounds above.
    static std::shared_ptr<platform::BitmapData> decode(const platform::HttpResult& result);

    // The pixel memory of every downloaded picture alive.
    static const std::shared_ptr<platform::ImageBudget>& budget();
};
