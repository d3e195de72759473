#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayContainer.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XmlElement.h"

// One slot of the side menu's banner strip: a local banner from the artwork, which an entry of
// the online banner list may replace once.
//
// Children, bottom to top: the base clip (the local artwork), and, once an online entry is set,
// the image loader: a container that receives the downloaded picture at its own size at the
// slot's origin. The base clip is hidden as soon as the entry is set, so a slot whose picture
// never arrives shows nothing. A press on the loaded picture opens the entry's `url` in the
// device's web browser; local banners have no tap action.
//
// Build it with std::make_shared (the download holds a weak handle to the loader and delivers
// nothing once the banner is gone).
class Banner : public platform::DisplayContainer {
public:
    static constexpr const char* IMG_ATTRIBUTE = "img";
    static constexpr const char* URL_ATTRIBUTE = "url";

    explicit Banner(std::shared_ptr<platform::DisplayObject> baseClip);
    ~Banner() override;

    // Keeps the element, starts loading its `img` picture into a loader above the base clip and
    // hides the base clip. A second call is ignored: online banners replace local ones once.
    void setOnlineBanner(const platform::XmlElement& banner);

    const std::shared_ptr<platform::DisplayObject>& baseClip() const { return _baseClip; }
    bool isOnline() const { return _online.has_value(); }
    // The link of the online entry ("" while the banner is local).
    std::string url() const;
    // Whether the online picture has arrived and is shown.
    bool hasOnlineImage() const;

private:
    void onImage(const platform::HttpResult& result);
    void onPress();

    std::shared_ptr<platform::DisplayObject> _baseClip;
    std::optional<platform::XmlElement> _online;
    std::shared_ptr<platform::DisplayContainer> _loader;
    platform::HttpClient::Id _download = 0;
};
