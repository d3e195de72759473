#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Scheduler.h"
#include "platform/util/Subscription.h"

class Banner;
class Q3VX_AbstractGameLoop;
class Q3VX_GenericButton;
namespace platform {
class TextField;
}

// The app's persistent chrome, on the stage's FOREGROUND layer above every screen: a top bar with
// the menu button (btnOpen, left) and the logo button (btnLogo, centre), a panel (mcBotones) that
// slides in from the left under the bar with the five sections and the signed-in user's picture
// and name, and the strip of seven rotating banners along the bottom. Screens keep their own
// controls out of the bar (y 0 to TOP_BAR_HEIGHT) and the strip (from BANNERS_Y down).
//
// A singleton made on the first getInstance() (the intro screen, when it hands over the game
// loop). It starts invisible with the panel closed and fetches the online banner list at once.
// show() makes it visible (refreshing the profile) and, the first time, starts the rotation: a
// new banner slides in from the right every ROTATION_MS, for ever, whether the strip is visible
// or not.
//
// Panel states: closed, opening, open, closing. The open flag changes when a slide starts, so a
// second press during a slide reverses it: closing while it opens slides back from where it is;
// opening while it closes starts again from fully closed (x = minus its width).
//
// While the panel is open or closing, a transparent cover (OUTSIDE_NAME) lies over the screen
// beneath it, below the panel, the bar and the strip: a press and release outside the panel closes
// it with its slide and reaches nothing behind, and clicks during the closing slide do nothing.
//
// The device keys go through Main's key handler: Menu toggles the panel with its slide (open()
// when isOpen() is false, else close()); Back closes it with its slide and asks the loop for the
// main menu, and Main cancels the key's default action.
//
// Network: the list is GET server + BANNERS_PATH (server from the installation settings); its
// root's `banner` children, in order and at most seven, replace banners 1 to 7 (Banner). A list
// that cannot be fetched or read leaves the local banners, writes "error carga banners" to the
// debug output and logs it. Downloads never block a tick: their results arrive later, on the main
// thread. The profile picture comes from the graph endpoint (settings) at
// "/" + id + "/picture?type=square", the id encoded as one path segment.
class SubMenu {
public:
    static constexpr std::int32_t TOTAL_BANNERS = 7;
    static constexpr std::int64_t ROTATION_MS = 5000;
    static constexpr double SLIDE_T = 0.5;  // seconds, panel and banners
    static constexpr double BANNERS_Y = 1026;
    static constexpr double TOP_BAR_HEIGHT = 96;
    static constexpr double PICTURE_SIZE = 75;
    static constexpr const char* BANNERS_PATH = "/tavemo/banners.xml";
    static constexpr const char* BANNERS_ERROR = "error carga banners";
    static constexpr const char* OUTSIDE_NAME = "mcFuera";

    static SubMenu& getInstance();

    SubMenu(const SubMenu&) = delete;
    SubMenu& operator=(const SubMenu&) = delete;

    // The loop whose changeState the section buttons use (the loop is held weakly).
    void setGameLoop(Q3VX_AbstractGameLoop* gameLoop);
    bool isOpen() const { return _open; }

    // Refreshes the profile, makes the side menu visible and, the first time, starts the rotation.
    void show();
    void hide();
    void showBanners();
    void hideBanners();
    // Opens the panel, sliding unless `instant`; nothing when it is open.
    void open(bool instant = false);
    // Closes the panel, sliding unless `force`; nothing when it is closed.
    void close(bool force = false);

    // ---- for tests and the scenario driver ----
    const std::shared_ptr<platform::Clip>& clip() const { return _clip; }
    const std::shared_ptr<platform::DisplayContainer>& panel() const { return _mcBotones; }
    const std::shared_ptr<platform::DisplayContainer>& outside() const { return _outside; }
    const std::shared_ptr<platform::DisplayContainer>& bannerStrip() const { return _bannerStrip; }
    const std::shared_ptr<platform::DisplayContainer>& picContainer() const { return _mcPicContainer; }
    const std::shared_ptr<platform::TextField>& nameField() const { return _tfName; }
    const std::vector<std::shared_ptr<Banner>>& banners() const { return _banners; }
    std::int32_t currentBannerIndex() const { return _currentBanner; }
    const std::shared_ptr<Banner>& currentBanner() const { return _current; }
    // Whether the online list's answer (good or bad) has been handled.
    bool bannerListHandled() const { return _listHandled; }

private:
    SubMenu();
    void makeButtons();
    void makeOutside();
    void makeBanners();
    void loadBannerList();
    void onBannerList(const platform::HttpResult& result);
    void bannerListFailed(const std::string& why);
    void refreshProfile();
    void onPicture(const platform::HttpResult& result,
                   const std::shared_ptr<platform::DisplayContainer>& loader);
    void startRotation();
    void rotate();
    void onButton(const std::string& kind, Q3VX_GenericButton* button);

    std::shared_ptr<platform::Clip> _clip;
    std::shared_ptr<platform::DisplayContainer> _mcBotones;
    std::shared_ptr<platform::DisplayContainer> _outside;
    std::shared_ptr<platform::DisplayContainer> _mcPicContainer;
    std::shared_ptr<platform::TextField> _tfName;
    std::vector<std::shared_ptr<Q3VX_GenericButton>> _buttons;
    platform::Subscription _panelScope;

    std::shared_ptr<platform::Clip> _bannersClip;
    std::vector<std::shared_ptr<Banner>> _banners;
    std::shared_ptr<platform::DisplayContainer> _bannerStrip;
    std::int32_t _currentBanner = -1;
    std::shared_ptr<Banner> _current;
    std::shared_ptr<Banner> _outgoing;
    platform::Scheduler::Id _rotationTimer = 0;

    std::weak_ptr<Q3VX_AbstractGameLoop> _gameLoop;
    bool _open = false;
    bool _listHandled = false;
    platform::HttpClient::Id _listDownload = 0;
    platform::HttpClient::Id _pictureDownload = 0;
};
