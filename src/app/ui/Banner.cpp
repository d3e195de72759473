/*
 * Shows a local clip and can replace it with a downloaded, clickable picture. setOnlineBanner()
 * stores the entry, creates the loader and starts the request; onImage() decodes the result and
 * puts the picture into the loader; onPress() opens the entry's link. The loader's child count
 * tells whether a picture has arrived, and _download holds the id of a request still pending.
 */
#include "app/ui/Banner.h"

#include <cctype>

#include "app/ui/DownloadedPicture.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/debug/DebugOutput.h"
#include "platform/device/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"

namespace {
// Only web addresses are handed to the browser: a link from the server must not be able to start
// another kind of handler on the device (file:, intent:, javascript:, ...).
bool isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size())
            return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}
}  // namespace

Banner::Banner(std::shared_ptr<platform::DisplayObject> baseClip) : _baseClip(std::move(baseClip)) {
    // A banner may be built without a clip; otherwise the clip is moved to the slot's origin,
    // whatever position it had before.
    if (_baseClip) {
        _baseClip->setPosition(0, 0);
        addChild(_baseClip);
    }
}

// The completion callback captures `this`, so a request still pending is cancelled; after
// completion _download is 0 and there is nothing to cancel.
Banner::~Banner() {
    if (_download)
        platform::HttpClient::instance().cancel(_download);
}

std::string Banner::url() const {
    return _online ? _online->attributeOr(URL_ATTRIBUTE, "") : std::string();
}

// onImage() alone adds to the loader, and only after a successful decode, so a child means a
// picture.
bool Banner::hasOnlineImage() const {
    return _loader && _loader->numChildren() > 0;
}

void Banner::setOnlineBanner(const platform::XmlElement& banner) {
    // An empty element is refused before _online is set, so a valid entry can still be accepted
    // later.
    if (_online || !banner)
        return;
    _online = banner;
    _loader = std::make_shared<platform::DisplayContainer>();
    _loader->setName("mcLoader");
    _loader->addEventListener(platform::EventType::MOUSE_DOWN, [this](platform::Event&) { onPress(); });
    addChild(_loader);
    if (_baseClip)
        _baseClip->setVisible(false);

    const std::string img = banner.attributeOr(IMG_ATTRIBUTE, "");
    Q3VX_Console::getInstance().addLog("Banner::setOnlineBanner", img,
                                       Q3VX_ConsoleMessageTypes::NETWORKING_OUTPUT);
    std::weak_ptr<const void> owner = std::static_pointer_cast<const void>(_loader);
    _download = platform::HttpClient::instance().getFor(
        owner, DownloadedPicture::request(img),
        {[this](const platform::HttpResult& result) { onImage(result); }, nullptr});
}

void Banner::onImage(const platform::HttpResult& result) {
    // The request is over, so its id is dropped first, on the failure path too; the destructor
    // would otherwise cancel a finished download.
    _download = 0;
    std::shared_ptr<platform::BitmapData> image = DownloadedPicture::decode(result);
    // A null image covers both a failed request and data that would not decode; result.ok() picks
    // the wording. _online stays set, so the slot remains empty and a later entry is not accepted.
    if (!image) {
        platform::DebugOutput::writeLine("Error");
        Q3VX_Console::getInstance().addLog(
            "Banner::onImage",
            "Error: the banner picture " + result.url + " could not be loaded (" +
                (result.ok() ? std::string("not an image, or too large") : result.message) + ")",
            Q3VX_ConsoleMessageTypes::ERROR);
        return;
    }
    _loader->addChild(std::make_shared<platform::Bitmap>(image, true));
}

void Banner::onPress() {
    const std::string link = url();
    // Presses are ignored until the picture is there, and for an entry without a link.
    if (!hasOnlineImage() || link.empty())
        return;
    if (!isWebAddress(link)) {
        Q3VX_Console::getInstance().addLog("Banner::onPress", "Not a web address, not opened: " + link,
                                           Q3VX_ConsoleMessageTypes::WARNING);
        return;
    }
    platform::Application::instance().openUrl(link);
}
