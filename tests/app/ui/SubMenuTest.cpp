#include "app/ui/SubMenu.h"

#include <gtest/gtest.h>

#include "app/Main.h"
#include "app/states/StateMenu.h"
#include "app/ui/Banner.h"
#include "app/ui/DownloadedPicture.h"
#include "app/ui/UiTestSupport.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/TextField.h"
#include "support/LoopbackServer.h"

namespace {

using tornevik::test::LoopbackServer;

// Picture and link of an entry carry the same number, counted from 1, so a slot shows which entry
// filled it. The note element and the extra attribute must be skipped: with count 3 the menu is
// still expected to log three banners.
std::string bannerList(const LoopbackServer& server, int count) {
    std::string xml = "<?xml version=\"1.0\"?>\n<banners>\n  <note>ignored</note>\n";
    for (int k = 1; k <= count; ++k)
        xml += "  <banner img=\"" + server.url("/img/" + std::to_string(k) + ".png") +
               "\" url=\"https://tornevik.example/promo/" + std::to_string(k) + "\" extra=\"x\"/>\n";
    return xml + "</banners>\n";
}

// ---- the online list ----

struct ListCase {
    // Becomes the last part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Selects what the test serves: a generated list, the literal body, a 404 page, or an address
    // where nothing listens.
    enum Kind { LIST, BODY, STATUS, UNREACHABLE } kind;
    int banners;       // LIST: how many entries the list has
    const char* body;  // BODY: the answer
    // Slots fill from the front, so 3 means that slots 0 to 2 change and 3 to 6 keep their local
    // artwork. The menu has seven slots, which caps this at 7 even when the list is longer.
    int online;        // slots replaced
    // The test reads the first character to see whether there is a text to look for, so this must
    // not be null.
    const char* log;   // a text the log must hold ("" for none)
    bool debugError;   // "error carga banners" on the debug output
};
// gtest finds this overload by the argument's type and uses it in failure messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

// UiFixture already derives from ::testing::Test, so adding WithParamInterface is enough for
// TEST_P.
class SubMenuBannerListTest : public uitest::UiFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SubMenuBannerListTest, OnlineEntriesReplaceTheirSlotsAndAnythingElseKeepsTheLocalBanners) {
    const ListCase& c = GetParam();
    LoopbackServer server;
    // Pictures exist for all nine possible entries in each case, so a slot that stays local can't
    // be blamed on a missing picture. Adding k to the colour makes each one different.
    for (int k = 1; k <= 9; ++k)
        server.serveBody("/img/" + std::to_string(k) + ".png", uitest::pngBytes(640, 110, 0xFF000000u + k),
                         "image/png");
    if (c.kind == ListCase::LIST)
        server.serveBody(SubMenu::BANNERS_PATH, bannerList(server, c.banners), "application/xml");
    else if (c.kind == ListCase::BODY)
        server.serveBody(SubMenu::BANNERS_PATH, c.body, "application/xml");
    else if (c.kind == ListCase::STATUS)
        server.serveBody(SubMenu::BANNERS_PATH, "<banners/>", "text/html", 404);
    // A closed address makes the connection itself fail, which is a different path from the 404
    // answer. The graph address stays closed because show() is never called here and no profile
    // picture is needed.
    useServers(c.kind == ListCase::UNREACHABLE ? LoopbackServer::closedUrl() : server.url(),
               LoopbackServer::closedUrl());

    // Created before the menu, so that it is already listening when the first request fails.
    platform::DebugCapture debug;
    SubMenu& menu = SubMenu::getInstance();
    ASSERT_EQ(menu.banners().size(), 7u);
    EXPECT_FALSE(menu.bannerListHandled());  // the answer never arrives within the tick that asked
    settle();
    // A failed or unreadable answer also counts as handled. The check is needed because settle()
    // gives up after five seconds even if a request is still running, and the slots would then
    // prove nothing.
    ASSERT_TRUE(menu.bannerListHandled());

    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const auto& banner = menu.banners()[k];
        const bool online = k < c.online;
        EXPECT_EQ(banner->isOnline(), online);
        EXPECT_EQ(banner->hasOnlineImage(), online);
        // The base clip is the local artwork: it must be hidden exactly when the online entry has
        // taken the slot over.
        EXPECT_EQ(banner->baseClip()->visible(), !online);
        if (online) {
            // Slots count from 0 and entries from 1, so slot 0 expects promo/1.
            EXPECT_EQ(banner->url(), "https://tornevik.example/promo/" + std::to_string(k + 1));
        }
    }
    // In the unreachable case the menu was never pointed at this server. In the others exactly one
    // request is allowed, so a bad answer is not asked for again.
    if (c.kind != ListCase::UNREACHABLE) {
        EXPECT_EQ(server.requestsFor(SubMenu::BANNERS_PATH).size(), 1u);
    }
    // Checked in both directions: an answer that arrives but can't be parsed must not write the
    // debug error, while a 404 or a failed connection must.
    EXPECT_EQ(debug.contains(SubMenu::BANNERS_ERROR), c.debugError);
    if (*c.log) {
        EXPECT_TRUE(uitest::logContains(c.log)) << c.log;
    }
}

// With nine entries the log reports all nine although only seven find a slot. In notXml the banner
// element is never closed; its attributes are readable, yet nothing of such a list may be used. An
// empty body counts as malformed XML, whereas an empty banners element is a valid list of zero.
INSTANTIATE_TEST_SUITE_P(
    Answers, SubMenuBannerListTest,
    ::testing::Values(ListCase{"three", ListCase::LIST, 3, "", 3, "3 online banners", false},
                      ListCase{"nine", ListCase::LIST, 9, "", 7, "9 online banners", false},
                      ListCase{"empty", ListCase::BODY, 0, "<banners></banners>", 0, "0 online banners",
                               false},
                      ListCase{"notXml", ListCase::BODY, 0, "<banners><banner img=\"a\" url=\"b\"></banners>",
                               0, "not well-formed", false},
                      ListCase{"emptyBody", ListCase::BODY, 0, "", 0, "not well-formed", false},
                      ListCase{"notFound", ListCase::STATUS, 0, "", 0, SubMenu::BANNERS_ERROR, true},
                      ListCase{"unreachable", ListCase::UNREACHABLE, 0, "", 0, SubMenu::BANNERS_ERROR, true}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// gtest builds a new fixture object for each test, so backend, loop and user store start afresh
// each time.
class SubMenuTest : public uitest::UiFixture {};

TEST_F(SubMenuTest, PressOnAnOnlineBannerOpensItsWebLinkOnly) {
    LoopbackServer server;
    server.serveBody("/img/1.png", uitest::pngBytes(640, 110, 0xFF3366CC), "image/png");
    server.serveBody("/img/2.png", uitest::pngBytes(640, 110, 0xFFCC6633), "image/png");
    // The root element has another name than in bannerList(), and the entries are still expected
    // to be read. The three entries are a web link, a link with another scheme, and a picture the
    // server does not have.
    server.serveBody(SubMenu::BANNERS_PATH,
                     "<b><banner img=\"" + server.url("/img/1.png") +
                         "\" url=\"https://tornevik.example/uno\"/>" + "<banner img=\"" +
                         server.url("/img/2.png") + "\" url=\"javascript:alert(1)\"/>" + "<banner img=\"" +
                         server.url("/img/missing.png") + "\" url=\"https://x.example/\"/></b>",
                     "application/xml");
    useServers(server.url(), LoopbackServer::closedUrl());
    platform::DebugCapture debug;
    SubMenu& menu = SubMenu::getInstance();
    settle();
    menu.show();
    menu.showBanners();

    // A reference to the backend's own list, so the size checks below also see later taps; a count
    // that stays at 1 means they opened nothing.
    auto& opened = _backend.deviceServices().openedUrls;
    // The strip starts at y 1026 and a banner is 110 high, so (320, 1080) lies inside it and
    // halfway across the 640 units of width.
    _backend.tap(320, 1080);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://tornevik.example/uno");
    // The press opens the link; the app stays where it is.
    EXPECT_TRUE(menu.clip()->visible());

    // Banner 2 links outside the web: it is shown but not followed.
    _backend.advance(SubMenu::ROTATION_MS + 600);
    // One period brings in the second banner, and the extra 600 ms outlast its 500 ms slide, so
    // the tap meets a banner at rest.
    ASSERT_EQ(menu.currentBannerIndex(), 1);
    _backend.tap(320, 1080);
    EXPECT_EQ(opened.size(), 1u);

    // Banner 3's picture does not exist: "Error" on the debug output, and the slot stays empty.
    EXPECT_TRUE(debug.contains("Error"));
    // A failed picture is not treated like a failed list: the entry has already taken the slot, so
    // the local artwork does not come back.
    EXPECT_FALSE(menu.banners()[2]->baseClip()->visible());
    EXPECT_FALSE(menu.banners()[2]->hasOnlineImage());

    // A local banner has no tap action.
    _backend.advance(2 * SubMenu::ROTATION_MS);
    // Two more periods lead from index 1 over 2 to 3, so the slot with the broken picture still
    // takes its turn. Index 3 is the first slot without an online entry.
    ASSERT_EQ(menu.currentBannerIndex(), 3);
    _backend.tap(320, 1080);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SubMenuTest, OversizedOnlinePicturesAreRefusedLikeBrokenOnesWithinAMemoryCap) {
    LoopbackServer server;
    server.serveBody("/img/1.png", uitest::pngBytes(640, 110, 0xFF3366CC), "image/png");
    server.serveBody("/img/2.png", uitest::pngBytes(DownloadedPicture::MAX_SIDE + 1, 4, 0xFF3366CC),
                     "image/png");
    // A 60-byte GIF whose screen is 8192 × 8192: refused from its header, before any pixel memory.
    server.serveBody("/img/3.png",
                     std::string{'G',  'I',        'F',  '8',  '9',        'a',        0x00,       0x20, 0x00,
                                 0x20, char(0x80), 0x00, 0x00, char(0xFF), char(0xFF), char(0xFF), 0x00, 0x00,
                                 0x00, 0x2C,       0x00, 0x00, 0x00,       0x00,       0x01,       0x00, 0x01,
                                 0x00, 0x00,       0x02, 0x02, 0x44,       0x01,       0x00,       0x3B},
                     "image/gif");
    // Four full-size pictures: with the first banner's, only three fit in the cap. The pictures
    // download at once and arrive in any order, so which of the five is refused is not known;
    // only that one is.
    const std::string full =
        uitest::pngBytes(DownloadedPicture::MAX_SIDE, DownloadedPicture::MAX_SIDE, 0xFF102030);
    for (int k = 4; k <= 7; ++k)
        server.serveBody("/img/" + std::to_string(k) + ".png", full, "image/png");
    server.serveBody(SubMenu::BANNERS_PATH, bannerList(server, 7), "application/xml");
    useServers(server.url(), LoopbackServer::closedUrl());
    platform::DebugCapture debug;
    SubMenu& menu = SubMenu::getInstance();
    settle();
    ASSERT_TRUE(menu.bannerListHandled());

    const auto& banners = menu.banners();
    for (int k : {1, 2}) {
        EXPECT_FALSE(banners[k]->hasOnlineImage()) << k;
        EXPECT_FALSE(banners[k]->baseClip()->visible())
            << k;  // the slot shows nothing, as for a broken image
    }
    EXPECT_TRUE(debug.contains("Error"));
    int shown = 0;
    for (int k : {0, 3, 4, 5, 6})
        shown += banners[k]->hasOnlineImage() ? 1 : 0;
    EXPECT_EQ(shown, 4);
    EXPECT_LE(DownloadedPicture::budget()->used(), DownloadedPicture::MAX_TOTAL_BYTES);
}

TEST_F(SubMenuTest, AnOversizedProfilePictureLeavesTheHolderEmpty) {
    LoopbackServer graph;
    graph.serveBody("/1234/picture", uitest::pngBytes(DownloadedPicture::MAX_SIDE + 1, 8, 0xFF20A040),
                    "image/png");
    useServers(LoopbackServer::closedUrl(), graph.url());
    // Must be set before show(), which reads the id and requests the picture.
    LocalStorage::getInstance().fbId = "1234";
    SubMenu::getInstance().show();
    settle();
    // Proves that the picture was really fetched; otherwise an empty holder could simply mean that
    // nobody asked for it.
    ASSERT_EQ(graph.requestsFor("/1234/picture").size(), 1u);
    auto holder = SubMenu::getInstance().picContainer();
    ASSERT_EQ(holder->numChildren(), 1);
    // The cast is unchecked and relies on the single child asserted above. That child stays
    // attached, but no picture has been put into it.
    EXPECT_EQ(std::static_pointer_cast<platform::DisplayContainer>(holder->getChildAt(0))->numChildren(), 0);
}

TEST_F(SubMenuTest, AStalledListNeverHoldsUpTheClock) {
    LoopbackServer server;
    // The text breaks off inside an attribute, so what has arrived can't be parsed as a list.
    server.serveStalled(SubMenu::BANNERS_PATH, "<banners><banner img=\"");
    useServers(server.url(), LoopbackServer::closedUrl());
    SubMenu& menu = SubMenu::getInstance();
    menu.show();
    // Waits only until the request has reached the server. settle() would spend its full five
    // seconds here, because the request stays in flight.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    _backend.advance(2 * SubMenu::ROTATION_MS + 100);
    // The first show starts at index 0, and two periods lead to 2 although the list is still
    // pending.
    EXPECT_EQ(menu.currentBannerIndex(), 2);
    EXPECT_FALSE(menu.bannerListHandled());
    for (const auto& banner : menu.banners())
        EXPECT_TRUE(banner->baseClip()->visible());
}

TEST_F(SubMenuTest, StartsInvisibleWithThePanelClosedOnTheForegroundLayer) {
    useServers(LoopbackServer::closedUrl(), LoopbackServer::closedUrl());
    SubMenu& menu = SubMenu::getInstance();
    ASSERT_TRUE(menu.clip());
    EXPECT_EQ(menu.clip()->parent(), Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::FOREGROUND).get());
    EXPECT_FALSE(menu.clip()->visible());
    EXPECT_FALSE(menu.isOpen());
    EXPECT_FALSE(menu.panel()->visible());
    // The strip is the topmost child, at the bottom of the design area.
    EXPECT_EQ(menu.clip()->getChildAt(menu.clip()->numChildren() - 1), menu.bannerStrip());
    // The design area is 1136 high and a banner 110, which puts the top of the strip at 1136 - 110
    // = 1026.
    EXPECT_EQ(menu.bannerStrip()->y(), 1026);
    // The logo and the open button sit on the clip itself and stay reachable while the panel is
    // closed; the five section buttons belong to the panel.
    for (const char* name : {"btnLogo", "btnOpen"})
        EXPECT_TRUE(menu.clip()->getChildByName(name)) << name;
    for (const char* name : {"btnEntrenar", "btnRutinas", "btnEstadisticas", "btnPlanes", "btnLogros"})
        EXPECT_TRUE(menu.panel()->getChildByName(name)) << name;
}

TEST_F(SubMenuTest, RotationStartsAtTheFirstShowAndSlidesANewBannerInEveryFiveSeconds) {
    useServers(LoopbackServer::closedUrl(), LoopbackServer::closedUrl());
    SubMenu& menu = SubMenu::getInstance();
    // Hidden strip and invisible menu (a weigh-in before the first main menu): nothing rotates.
    menu.hideBanners();
    _backend.advance(SubMenu::ROTATION_MS + 1000);
    // The index is -1 until the first banner has been put on the strip, even though more than a
    // whole period has passed.
    EXPECT_EQ(menu.currentBannerIndex(), -1);
    EXPECT_EQ(menu.bannerStrip()->numChildren(), 0);

    menu.show();
    menu.showBanners();
    EXPECT_TRUE(menu.clip()->isVisibleInTree());
    EXPECT_TRUE(menu.bannerStrip()->isVisibleInTree());
    // The first banner appears within show() itself, without waiting for a period and without a
    // slide.
    ASSERT_EQ(menu.currentBannerIndex(), 0);
    const auto& banners = menu.banners();
    EXPECT_EQ(menu.currentBanner(), banners[0]);
    EXPECT_EQ(banners[0]->x(), 0);
    EXPECT_EQ(banners[0]->width(), 640);

    _backend.advance(SubMenu::ROTATION_MS + 250);
    ASSERT_EQ(menu.currentBannerIndex(), 1);
    EXPECT_EQ(menu.bannerStrip()->getChildAt(menu.bannerStrip()->numChildren() - 1), banners[1]);
    // Halfway through the 500 ms slide the new banner is coming in from the right, between 640 and
    // 0, while the old one leaves to the left, between 0 and -640.
    EXPECT_GT(banners[1]->x(), 0);
    EXPECT_LT(banners[1]->x(), 640);
    EXPECT_LT(banners[0]->x(), 0);
    EXPECT_GT(banners[0]->x(), -640);
    _backend.advance(250);
    EXPECT_EQ(banners[1]->x(), 0);
    EXPECT_EQ(banners[0]->x(), -640);

    // Hiding the strip does not stop the rotation; after six more ticks the cycle is back at 1.
    menu.hideBanners();
    _backend.advance(6 * SubMenu::ROTATION_MS);
    // Six steps from index 1 go 2, 3, 4, 5, 6 and back to 0. The clock now stands exactly 500 ms
    // after the last step, so that slide has just ended and the positions are exact.
    EXPECT_EQ(menu.currentBannerIndex(), 0);
    EXPECT_EQ(banners[0]->x(), 0);
    EXPECT_EQ(banners[6]->x(), -640);
    // A second show does not restart it.
    menu.show();
    EXPECT_EQ(menu.currentBannerIndex(), 0);
    _backend.advance(SubMenu::ROTATION_MS);
    // One period moves the index by one. A second rotation timer started by the repeated show()
    // would have moved it twice.
    EXPECT_EQ(menu.currentBannerIndex(), 1);
}

TEST_F(SubMenuTest, OpenButtonSlidesThePanelAndASecondPressDuringASlideReversesIt) {
    useServers(LoopbackServer::closedUrl(), LoopbackServer::closedUrl());
    SubMenu& menu = SubMenu::getInstance();
    menu.show();
    auto openButton = menu.clip()->getChildByName("btnOpen");
    const auto& panel = menu.panel();
    const double width = panel->width();
    ASSERT_GT(width, 400);

    tap(*openButton);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_TRUE(panel->visible());
    // The tap puts the panel fully outside on the left at once; the virtual clock has not moved
    // yet, so this is the start of the slide.
    EXPECT_EQ(panel->x(), -width);
    _backend.advance(500);
    EXPECT_EQ(panel->x(), 0);

    // A press while it opens slides it back out from where it is, and it ends invisible at 0.
    tap(*openButton);  // closing
    _backend.advance(500);
    EXPECT_FALSE(panel->visible());
    tap(*openButton);  // opening
    _backend.advance(200);
    const double reached = panel->x();
    // The reversal below only means something if the panel is caught between both ends, 200 ms
    // into a 500 ms slide, so these are assertions.
    ASSERT_LT(reached, 0);
    ASSERT_GT(reached, -width);
    tap(*openButton);
    EXPECT_FALSE(menu.isOpen());
    _backend.advance(17);
    // One tick later the panel is a little further left than where it was caught, but not at the
    // far end: it turned round without a jump.
    EXPECT_LT(panel->x(), reached);
    EXPECT_GT(panel->x(), -width);
    _backend.advance(500);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->x(), 0);

    // Opening while it closes starts again from fully closed.
    menu.open(true);
    menu.close();
    _backend.advance(200);
    menu.open();
    // The two reversals differ: closing continues from the place reached, opening jumps back to
    // the far left first.
    EXPECT_EQ(panel->x(), -width);
    // The interrupted close had 300 ms left. Looking only after 520 ms also shows that its ending,
    // which hides the panel, no longer takes effect.
    _backend.advance(520);
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(panel->x(), 0);
}

// A press and release outside the open panel only closes it: the screen behind (a button over the
// whole design area) hears nothing, during the closing slide neither; once closed it does again.
TEST_F(SubMenuTest, ATapOutsideTheOpenPanelClosesItAndReachesNothingBehind) {
    useServers(LoopbackServer::closedUrl(), LoopbackServer::closedUrl());
    auto screen = std::make_shared<platform::Clip>();
    screen->graphics().beginFill(0x2A2C33);
    screen->graphics().drawRect(0, 0, 640, 1136);
    screen->graphics().endFill();
    std::vector<std::string> reports;
    auto behind = std::make_shared<Q3VX_GenericButton>(
        "behind", screen, [&](const std::string& kind, Q3VX_GenericButton*) { reports.push_back(kind); });
    Q3VX_Stage::getInstance().addElement(screen, Q3VX_StageLayerTypes::BACKGROUND, true);
    SubMenu& menu = SubMenu::getInstance();
    menu.show();
    const double width = menu.panel()->width();
    ASSERT_LT(width, 600);
    const double outsideX = (width + 640) / 2;

    menu.open(true);
    _backend.tap(20, 200);  // on the panel, between its picture and its first button
    EXPECT_TRUE(menu.isOpen());
    _backend.tap(outsideX, 600);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_TRUE(menu.panel()->visible()) << "it slides closed";
    _backend.advance(200);
    _backend.tap(outsideX, 600);
    _backend.tap(20, 200);  // where the sliding panel no longer is
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(menu.isOpen());
    _backend.advance(400);
    EXPECT_FALSE(menu.panel()->visible());
    EXPECT_FALSE(menu.outside()->visible());
    _backend.tap(outsideX, 600);
    EXPECT_FALSE(reports.empty());

    // Closed at once (a section was chosen), it takes its cover away at once too.
    menu.open(true);
    menu.close(true);
    EXPECT_FALSE(menu.outside()->visible());
}

// ---- section buttons ----

struct SectionCase {
    const char* child;
    // Tells the test where to look the button up, in the panel or directly on the menu's clip.
    bool inPanel;
    bool screenBuilt;  // whether the screen it leads to is part of this build
};
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.child;
}

class SubMenuSectionTest : public uitest::UiFixture, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SubMenuSectionTest, ReleaseClosesThePanelAtOnceAndAsksTheLoopForTheScreen) {
    const SectionCase& c = GetParam();
    useServers(LoopbackServer::closedUrl(), LoopbackServer::closedUrl());
    // A loop without a timer: the requested screen is recorded but never built here.
    auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(0);
    SubMenu& menu = SubMenu::getInstance();
    menu.setGameLoop(loop.get());
    menu.show();
    // Opens without the slide, so the panel's buttons are already at their final place when their
    // centre is measured.
    menu.open(true);
    auto parent =
        c.inPanel ? std::static_pointer_cast<platform::DisplayContainer>(menu.panel()) : menu.clip();
    auto button = parent->getChildByName(c.child);
    ASSERT_TRUE(button);
    platform::Point p = centre(*button);
    _backend.pointerDown(p.x, p.y);
    EXPECT_TRUE(menu.isOpen());  // buttons act on the release
    EXPECT_FALSE(loop->hasPendingChange());
    _backend.pointerUp(p.x, p.y);
    // No time passes between release and check: choosing a section hides the panel immediately,
    // unlike the back key, which lets it slide.
    EXPECT_FALSE(menu.isOpen());
    EXPECT_FALSE(menu.panel()->visible());
    EXPECT_EQ(loop->hasPendingChange(), c.screenBuilt);
    if (!c.screenBuilt) {
        EXPECT_TRUE(uitest::logContains("No screen is built for the section"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SubMenuSectionTest,
    ::testing::Values(SectionCase{"btnLogo", false, true}, SectionCase{"btnEntrenar", true, true},
                      SectionCase{"btnRutinas", true, true}, SectionCase{"btnEstadisticas", true, true},
                      SectionCase{"btnPlanes", true, true}, SectionCase{"btnLogros", true, true},
                      SectionCase{"btnHistorial", true, true}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.child); });

// ---- profile ----

TEST_F(SubMenuTest, ProfileShowsTheGraphPictureAtSeventyFiveUnitsAndTheName) {
    LoopbackServer graph;
    // The source is 50 × 50, so it can only reach PICTURE_SIZE by being scaled up.
    graph.serveBody("/1234/picture", uitest::pngBytes(50, 50, 0xFF20A040), "image/png");
    useServers(LoopbackServer::closedUrl(), graph.url());
    SubMenu& menu = SubMenu::getInstance();
    LocalStorage::getInstance().fbId = "1234";
    LocalStorage::getInstance().fbName = "Ana López";
    menu.show();
    settle();
    EXPECT_EQ(menu.nameField()->text(), "Ana López");
    EXPECT_TRUE(menu.picContainer()->visible());
    // Measured in the container's own coordinates, so a scale set on the container itself would
    // not count; the picture inside must have the right size.
    platform::Rect bounds = menu.picContainer()->getBounds(menu.picContainer().get());
    EXPECT_NEAR(bounds.width, SubMenu::PICTURE_SIZE, 0.01);
    EXPECT_NEAR(bounds.height, SubMenu::PICTURE_SIZE, 0.01);
    auto requests = graph.requestsFor("/1234/picture");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].variable("type"), "square");

    // Every show asks again, and the new picture replaces the old one.
    menu.show();
    settle();
    EXPECT_EQ(graph.requestsFor("/1234/picture").size(), 2u);
    EXPECT_EQ(menu.picContainer()->numChildren(), 1);

    // Signed in by e-mail: no picture, no name.
    LocalStorage::getInstance().fbId = "";
    LocalStorage::getInstance().fbName = "";
    menu.show();
    // Checked without settle(): clearing the profile needs no answer from the network.
    EXPECT_FALSE(menu.picContainer()->visible());
    EXPECT_EQ(menu.nameField()->text(), "");
}

TEST_F(SubMenuTest, AnIdWithPathCharactersStaysOneSegment) {
    LoopbackServer graph;
    useServers(LoopbackServer::closedUrl(), graph.url());
    // Put into the address as it stands, this id would climb a directory, start a query and cut
    // the rest off as a fragment.
    LocalStorage::getInstance().fbId = "../me?x=1#";
    SubMenu::getInstance().show();
    ASSERT_TRUE(graph.waitForRequests(1, std::chrono::seconds(5)));
    settle();
    auto requests = graph.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/../me?x=1#/picture");  // decoded by the server: it was one segment
    EXPECT_EQ(requests[0].variable("type"), "square");
    // If the question mark had not been escaped, x would have arrived as a query variable.
    EXPECT_FALSE(requests[0].has("x"));
}

// ---- device keys, through the app's entry object ----

class ProbeMain : public Main {
public:
    // Opens the protected loop to the test; the pointer is only borrowed and is valid as long as
    // the main object lives.
    Q3VX_AbstractGameLoop* loop() const { return _gameLoop.get(); }
};

TEST(SubMenuKeysTest, MenuTogglesThePanelAndBackClosesItAndAsksForTheMainMenu) {
    auto store = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
    LocalStorage::useStore(store.get());
    platform::Settings settings;
    settings.server = LoopbackServer::closedUrl();
    settings.graph = LoopbackServer::closedUrl();
    AppSettings::getInstance().setSettings(settings);
    platform::HeadlessBackend backend;
    auto main = std::make_shared<ProbeMain>();
    backend.root().addChild(main);
    backend.advance(50);
    SubMenu& menu = SubMenu::getInstance();
    menu.show();
    const auto& panel = menu.panel();

    backend.deviceKey(platform::Application::KEY_MENU);
    EXPECT_TRUE(menu.isOpen());
    backend.advance(500);
    EXPECT_EQ(panel->x(), 0);
    backend.deviceKey(platform::Application::KEY_MENU);
    EXPECT_FALSE(menu.isOpen());
    backend.advance(500);
    EXPECT_FALSE(panel->visible());

    backend.deviceKey(platform::Application::KEY_MENU);
    backend.advance(500);
    ASSERT_TRUE(menu.isOpen());
    // Back: the default action (leaving the app) is cancelled, the panel slides closed and the
    // main menu is built at the next tick.
    EXPECT_FALSE(backend.deviceKey(platform::Application::KEY_BACK));
    EXPECT_FALSE(backend.deviceServices().exitRequested);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_TRUE(panel->visible());
    backend.advance(17);
    std::weak_ptr<Q3VX_AbstractState> first = main->loop()->currentState();
    ASSERT_TRUE(dynamic_cast<StateMenu*>(first.lock().get()));
    backend.advance(600);
    EXPECT_FALSE(panel->visible());
    // Back on the main menu builds it anew; the app does not exit.
    EXPECT_FALSE(backend.deviceKey(platform::Application::KEY_BACK));
    backend.advance(17);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(dynamic_cast<StateMenu*>(main->loop()->currentState().get()));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_FALSE(backend.quitRequested());
    backend.root().removeChild(main.get());
    LocalStorage::resetInstance();
}

}  // namespace
