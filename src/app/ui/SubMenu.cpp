/*
 * The constructor builds the panel, its cover and the banners from two artwork symbols and leaves
 * everything closed and hidden; from then on button callbacks, one repeating timer and download
 * results drive it. Absent artwork leaves the matching pointers null, so methods test them before
 * use, while the banner strip is made in code and exists either way. Opening, closing and the menu
 * button share the _open flag, which tells the direction of the latest slide, not whether the
 * panel has arrived. Profile refresh and banner rotation run independently of it.
 */
#include "app/ui/SubMenu.h"

#include <algorithm>

#include "app/data/AppSettings.h"
#include "app/ui/Banner.h"
#include "app/ui/DownloadedPicture.h"
#include "app/ui/MissingArtwork.h"
#include "app/ui/PointerGuard.h"
#include "app/ui/SectionScreens.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/debug/DebugOutput.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/tween/TweenEngine.h"
#include "platform/xml/XmlDocument.h"

namespace {
void log(const char* origin, const std::string& message, const char* type = Q3VX_ConsoleMessageTypes::LOG) {
    Q3VX_Console::getInstance().addLog(origin, message, type);
}

template <class T>
std::shared_ptr<T> findChild(const std::shared_ptr<platform::DisplayContainer>& parent,
                             const std::string& name) {
    return MissingArtwork::child<T>(parent, name, "SubMenu::SubMenu");
}

}  // namespace

SubMenu& SubMenu::getInstance() {
    // Lives as long as the process and is never destroyed, so that no timer, tween or download
    // can outlive it during the process's own teardown.
    static SubMenu* instance = new SubMenu();
    return *instance;
}

SubMenu::SubMenu() {
    // The buttons come first: the cover needs both the clip and the panel found there, and is not
    // made without them.
    makeButtons();
    makeOutside();
    makeBanners();
    loadBannerList();

    _bannerStrip = std::make_shared<platform::DisplayContainer>();
    _bannerStrip->setName("mcBanners");
    _bannerStrip->setY(BANNERS_Y);
    if (_clip) {
        // Added after the artwork's own children and the cover, so the strip lies above the cover
        // and stays reachable while the panel is open.
        _clip->addChild(_bannerStrip);
        Q3VX_Stage::getInstance().addElement(_clip, Q3VX_StageLayerTypes::FOREGROUND, true);
    }

    // close() returns at once when the flag is false, so it is raised first to let the forced
    // close hide the panel and its cover.
    _open = true;
    close(true);
    hide();
}

void SubMenu::makeButtons() {
    _clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_SubMenu");
    if (!_clip) {
        MissingArtwork::log("A_SubMenu", "SubMenu::SubMenu");
        return;
    }
    _clip->setName("A_SubMenu");
    // One callback serves all the buttons, and onButton tells them apart by id. Capturing `this`
    // holds because the instance is never destroyed.
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    if (auto logo = findChild<platform::Clip>(_clip, "btnLogo"))
        _buttons.push_back(std::make_shared<Q3VX_GenericButton>("logo", logo, callback));
    if (auto openButton = findChild<platform::Clip>(_clip, "btnOpen"))
        _buttons.push_back(std::make_shared<Q3VX_GenericButton>("open", openButton, callback));
    _mcBotones = findChild<platform::DisplayContainer>(_clip, "mcBotones");
    // The section's id becomes the button's id, which onButton later hands to
    // SectionScreens::open. A section whose child is not found in the panel gets no button.
    for (const SectionScreens::Section& section : SectionScreens::sections())
        if (auto clip = findChild<platform::Clip>(_mcBotones, section.child))
            _buttons.push_back(std::make_shared<Q3VX_GenericButton>(section.id, clip, callback));
    // While the panel shows, the keyboard's focus ring goes round its sections only.
    _panelScope = Q3VX_FocusChain::getInstance().scope(_mcBotones);
    _mcPicContainer = findChild<platform::DisplayContainer>(_mcBotones, "mcPicContainer");
    _tfName = findChild<platform::TextField>(_mcBotones, "tfName");
}

void SubMenu::makeOutside() {
    if (!_clip || !_mcBotones)
        return;
    _outside = PointerGuard::makeCover(OUTSIDE_NAME);
    _outside->setVisible(false);
    // Closed on the release, which the cover has then taken: a press held past the slide has no
    // release left to reach a control behind.
    _outside->addEventListener(platform::EventType::MOUSE_UP, [this](platform::Event&) { close(); });
    // Taking the panel's own index puts the cover directly beneath it: with the panel at 3, the
    // cover becomes 3 and the panel 4.
    _clip->addChildAt(_outside, _clip->getChildIndex(_mcBotones.get()));
}

void SubMenu::makeBanners() {
    _bannersClip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_Banners");
    if (!_bannersClip) {
        MissingArtwork::log("A_Banners", "SubMenu::SubMenu");
        return;
    }
    // Artwork names count from 1 and the vector from 0. A banner that is not found is skipped and
    // the later ones move up: without banner3, banner4 sits at index 2 and takes the third online
    // entry.
    for (int i = 1; i <= TOTAL_BANNERS; ++i) {
        auto base = findChild<platform::DisplayObject>(_bannersClip, "banner" + std::to_string(i));
        if (!base)
            continue;
        auto banner = std::make_shared<Banner>(base);
        banner->setName("banner" + std::to_string(i));
        _banners.push_back(banner);
    }
}

void SubMenu::loadBannerList() {
    const std::string url = AppSettings::getInstance().settings().server + BANNERS_PATH;
    log("SubMenu::loadBannerList", url, Q3VX_ConsoleMessageTypes::NETWORKING_OUTPUT);
    _listDownload = platform::HttpClient::instance().get(
        url, {[this](const platform::HttpResult& result) { onBannerList(result); }, nullptr});
}

void SubMenu::bannerListFailed(const std::string& why) {
    platform::DebugOutput::writeLine(BANNERS_ERROR);
    log("SubMenu::onBannerList", std::string(BANNERS_ERROR) + ": " + why, Q3VX_ConsoleMessageTypes::ERROR);
}

void SubMenu::onBannerList(const platform::HttpResult& result) {
    // Zero means that no request is pending. Both fields are set before the checks, so they hold
    // for a failed answer too.
    _listDownload = 0;
    _listHandled = true;
    if (!result.ok()) {
        // Some failures carry no message; the text of the code then stands in, so the log still
        // gives a reason.
        bannerListFailed(result.message.empty() ? platform::toString(result.code) : result.message);
        return;
    }
    platform::XmlDocument document = platform::XmlDocument::parse(result.text());
    if (!document.ok()) {
        log("SubMenu::onBannerList",
            "The banner list is not well-formed XML, the local banners stay: " + document.error(),
            Q3VX_ConsoleMessageTypes::WARNING);
        return;
    }
    std::vector<platform::XmlElement> entries = document.root().children("banner");
    log("SubMenu::onBannerList", std::to_string(entries.size()) + " online banners",
        Q3VX_ConsoleMessageTypes::NETWORKING_INPUT);
    // The shorter list sets the limit: nine entries for seven banners use the first seven, and
    // three entries change the first three and leave the other four local.
    const std::size_t count = std::min(entries.size(), _banners.size());
    for (std::size_t k = 0; k < count; ++k)
        _banners[k]->setOnlineBanner(entries[k]);
}

void SubMenu::setGameLoop(Q3VX_AbstractGameLoop* gameLoop) {
    // weak_from_this needs a loop already owned by a shared_ptr; otherwise the pointer stays
    // empty, and section buttons find no loop to ask.
    _gameLoop = gameLoop ? gameLoop->weak_from_this() : std::weak_ptr<Q3VX_AbstractGameLoop>();
}

void SubMenu::show() {
    refreshProfile();
    if (_clip)
        _clip->setVisible(true);
    // startRotation moves the index to 0 and it never returns to -1, so later calls add no second
    // timer. With no banners it stays -1 and each show() tries again.
    if (_currentBanner == -1)
        startRotation();
}

void SubMenu::hide() {
    if (_clip)
        _clip->setVisible(false);
}

void SubMenu::showBanners() {
    _bannerStrip->setVisible(true);
}

void SubMenu::hideBanners() {
    _bannerStrip->setVisible(false);
}

void SubMenu::refreshProfile() {
    LocalStorage& storage = LocalStorage::getInstance();
    if (_tfName)
        _tfName->setText(storage.fbName);
    if (!_mcPicContainer)
        return;
    // The callback clears _pictureDownload whichever request it belongs to, so an older one left
    // running could wipe the id of the newer.
    if (_pictureDownload) {
        platform::HttpClient::instance().cancel(_pictureDownload);
        _pictureDownload = 0;
    }
    // Emptied before the id is tested, so the previous user's picture goes even when nobody is
    // signed in.
    _mcPicContainer->removeChildren();
    if (storage.fbId.empty()) {
        _mcPicContainer->setVisible(false);
        return;
    }
    _mcPicContainer->setVisible(true);
    // Each refresh gets its own holder. A result can only draw into the holder it was requested
    // for, not into one made by a later refresh.
    auto loader = std::make_shared<platform::DisplayContainer>();
    loader->setName("mcPicture");
    _mcPicContainer->addChild(loader);
    // The id is one path segment: encoding keeps "/", "?", "#" and ".." in it from reaching
    // another address on the graph host.
    const std::string url = AppSettings::getInstance().settings().graph + "/" +
                            platform::HttpClient::encode(storage.fbId) + "/picture?type=square";
    // Held weakly, so the callback does not keep a removed holder alive; if it is gone, the
    // picture is dropped.
    std::weak_ptr<platform::DisplayContainer> weakLoader = loader;
    _pictureDownload = platform::HttpClient::instance().getFor(
        std::static_pointer_cast<const void>(loader), DownloadedPicture::request(url),
        {[this, weakLoader](const platform::HttpResult& result) {
             _pictureDownload = 0;
             if (auto target = weakLoader.lock())
                 onPicture(result, target);
         },
         nullptr});
}

void SubMenu::onPicture(const platform::HttpResult& result,
                        const std::shared_ptr<platform::DisplayContainer>& loader) {
    // A picture that cannot be fetched leaves the holder empty, without a report.
    std::shared_ptr<platform::BitmapData> image = DownloadedPicture::decode(result);
    if (!image)
        return;
    auto picture = std::make_shared<platform::Bitmap>(image, true);
    // Both sides are set, so the picture fills the same square whatever the size of the download.
    picture->setWidth(PICTURE_SIZE);
    picture->setHeight(PICTURE_SIZE);
    loader->addChild(picture);
}

void SubMenu::startRotation() {
    if (_banners.empty())
        return;
    // The first banner appears in place without a slide; the timer brings the second one after a
    // full ROTATION_MS.
    _currentBanner = 0;
    _current = _banners[0];
    _current->setPosition(0, 0);
    _bannerStrip->addChild(_current);
    _rotationTimer = platform::Scheduler::instance().setInterval(ROTATION_MS, [this] { rotate(); });
}

void SubMenu::rotate() {
    const auto total = static_cast<std::int32_t>(_banners.size());
    // Wraps round at the end: with seven banners, index 6 gives (6 + 1) % 7 = 0.
    _currentBanner = (_currentBanner + 1) % total;
    _outgoing = _current;
    _current = _banners[_currentBanner];
    // With a single banner the next is the same object, and two tweens would pull its x in
    // opposite directions.
    if (_current == _outgoing)
        return;
    // The new banner starts one width to the right while the old one leaves by its own width in
    // the same time, so equal widths move edge to edge: at 700 wide, one goes from 700 to 0 as the
    // other goes from 0 to -700. The 0.5 s slide ends well before the next turn 5 s later.
    _current->setX(_current->width());
    _bannerStrip->addChild(_current);
    platform::TweenEngine& tweens = platform::TweenEngine::instance();
    tweens.to(_outgoing, SLIDE_T, {{"x", -_outgoing->width()}});
    tweens.to(_current, SLIDE_T, {{"x", 0}});
}

void SubMenu::open(bool instant) {
    if (_open || !_mcBotones)
        return;
    _open = true;
    _mcBotones->setVisible(true);
    if (_outside)
        _outside->setVisible(true);
    if (instant) {
        _mcBotones->setX(0);
        return;
    }
    platform::TweenEngine& tweens = platform::TweenEngine::instance();
    // A closing slide still under way would pull x the other way and, on completion, hide the
    // panel just opened.
    tweens.killTweensOf(_mcBotones.get());
    _mcBotones->setX(-_mcBotones->width());
    tweens.to(_mcBotones, SLIDE_T, {{"x", 0}});
}

void SubMenu::close(bool force) {
    if (!_open || !_mcBotones)
        return;
    _open = false;
    platform::TweenEngine& tweens = platform::TweenEngine::instance();
    if (force) {
        // An opening slide would otherwise go on moving the hidden panel.
        tweens.killTweensOf(_mcBotones.get());
        _mcBotones->setVisible(false);
        if (_outside)
            _outside->setVisible(false);
        return;
    }
    tweens.killTweensOf(_mcBotones.get());
    // Weak pointers keep the tween's callback from owning the panel or the cover. The cover may be
    // null, and lock() then gives nothing.
    std::weak_ptr<platform::DisplayContainer> panel = _mcBotones;
    std::weak_ptr<platform::DisplayContainer> outside = _outside;
    platform::TweenOptions options;
    // Hiding waits for the end of the slide so that the movement can be seen, though _open is
    // already false. x goes back to 0 once the panel is out of sight.
    options.onComplete = [panel, outside] {
        if (auto target = panel.lock()) {
            target->setX(0);
            target->setVisible(false);
        }
        if (auto cover = outside.lock())
            cover->setVisible(false);
    };
    tweens.to(_mcBotones, SLIDE_T, {{"x", -_mcBotones->width()}}, options);
}

void SubMenu::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP || !button)
        return;
    const std::string& id = button->id();
    if (id == "open") {
        if (_open)
            close();
        else
            open();
        return;
    }
    // The panel goes at once, without a slide, before the new screen is asked for. For the logo
    // pressed with the panel closed this does nothing.
    close(true);
    // The locked pointer lives until the call returns, so the loop cannot be destroyed during it.
    // An expired loop arrives as null, which open() reports with a warning.
    SectionScreens::open(_gameLoop.lock().get(), id, "SubMenu::onButton");
}
