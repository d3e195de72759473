/*
 * Sets the limits of a picture at both ends of its download: request() caps the bytes received,
 * and decode() gives the decoder the side limit and one budget shared by all calls.
 */
#include "app/ui/DownloadedPicture.h"

platform::HttpRequest DownloadedPicture::request(const std::string& url) {
    platform::HttpRequest request(url);
    request.maxBodyBytes = MAX_FILE_BYTES;
    return request;
}

std::shared_ptr<platform::BitmapData> DownloadedPicture::decode(const platform::HttpResult& result) {
    if (!result.ok())
        return nullptr;
    return platform::BitmapData::decode(result.body, {MAX_SIDE, budget()});
}

const std::shared_ptr<platform::ImageBudget>& DownloadedPicture::budget() {
    static const std::shared_ptr<platform::ImageBudget> pictures =
        std::make_shared<platform::ImageBudget>(MAX_TOTAL_BYTES);
    return pictures;
}
