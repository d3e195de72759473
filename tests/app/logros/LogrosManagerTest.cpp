/*
 * Checks the list of achievements: the look of its items, the two share buttons, the drawn card
 * and what destroy() releases. build() seeds a store, puts a new strip on the headless root and
 * creates the manager over it; the tests then inspect the strip's named clips and press buttons
 * through the backend's pointer. A scripted social extension records the calls, so nothing is
 * posted. Button looks change back on the backend's clock.
 */
#include "app/logros/LogrosManager.h"

#include <gtest/gtest.h>

#include <set>

#include "app/logros/LogrosReglas.h"
#include "app/utils/social/SocialFixture.h"
#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/TempStore.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"

using nlohmann::json;

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;
// Carries the alpha byte, unlike WHITE, because the card's pixels are compared whole; this also
// proves that the background is opaque.
constexpr std::uint32_t CARD_BACKGROUND = 0xFF1E1F24;
// Written out in full, title included, so a change to the wording shared by the items shows up in
// the sharing test.
constexpr const char* SHARE_1000 =
    "Estoy utilizando #Tavemo #Tornevik! He desbloqueado el logro: 1000 REPETICIONES";

json series(int repeticiones) {
    return json::array(
        {{{"repeticiones", repeticiones}, {"tiempo", 60}, {"fecha", "2026-01-01"}, {"msFecha", 0}}});
}

using Values = std::vector<std::pair<std::string, json>>;

// The items over the app's own strip, on a headless root, with the scripted social extension.
class LogrosManagerTest : public socialtest::SocialFixture {
protected:
    // Stores the values as an earlier run would have left them and builds the list over them.
    LogrosManager& build(const Values& values) {
        // The old manager goes first, while its strip and the storage it was built over are still
        // there. This lets one test call build() several times.
        _manager.reset();
        LocalStorage::resetInstance();
        std::filesystem::remove_all(_temp.dir());
        {
            // Flushed and released at the end of the block, so LocalStorage later finds the values
            // complete.
            auto raw = _temp.openRaw();
            for (const auto& [key, value] : values)
                raw.store->set(key, value);
            raw.store->flush();
        }
        // Without the removal, strips of earlier calls would pile up on the root, and a press
        // could meet the wrong one.
        if (_strip)
            _backend.root().removeChild(_strip.get());
        _strip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_ScrollLogros");
        _backend.root().addChild(_strip);
        // Comes last, because the looks of the items follow from the stored values and the strip's
        // clips. The reference handed back is good until the next build() or the end of the test.
        _manager = std::make_unique<LogrosManager>(_strip);
        return *_manager;
    }

    // Clip names count from 1 like the achievement numbers, while logros() is indexed from 0.
    std::shared_ptr<platform::Clip> item(int n) const {
        return _strip->getChildAs<platform::Clip>("mcLogro" + std::to_string(n));
    }
    std::shared_ptr<platform::DisplayObject> part(int n, const char* name) const {
        return item(n)->getChildByName(name);
    }
    std::shared_ptr<platform::Clip> button(int n, const char* name) const {
        return item(n)->getChildAs<platform::Clip>(name);
    }
    // Aims at the centre of the object in root coordinates and lets no time pass between press and
    // release, so the half second of the pressed look starts at the moment of the call.
    void pressAndRelease(const std::shared_ptr<platform::DisplayObject>& object) {
        platform::Rect bounds = object->getBounds(&_backend.root());
        double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
        _backend.pointerDown(x, y);
        _backend.pointerUp(x, y);
    }
    // Searches the messages kept so far, not just the newest. Once a text has been logged the
    // answer stays true, so a check for its absence has to come before the step that logs it.
    static bool logged(const std::string& text) {
        for (const auto& message : Q3VX_Console::messages())
            if (message.message().find(text) != std::string::npos)
                return true;
        return false;
    }

    TempStore _temp;
    std::shared_ptr<platform::Clip> _strip;
    std::unique_ptr<LogrosManager> _manager;
};

TEST_F(LogrosManagerTest, EachItemShowsItsTitleAndTheLookItsRuleGivesNowWhateverTheStoredFlags) {
    const json allStored = json::array({true, true, true, true, true, true, true, true, true, true});
    struct Case {
        const char* name;
        Values values;
        std::set<int> unlocked;
    };
    // The second case stays one below the top threshold of each counted group: 49999 repetitions
    // still give 1 and 2, 299 days give 4 and 5, and 999 routines give 7 and 8. The last case
    // stores ten set flags, yet nothing is unlocked, since 74 is above the goal of 70 and the
    // counters are absent.
    const std::vector<Case> cases = {
        {"1200 repetitions only", {{"controlSeries", series(1200)}}, {1}},
        {"just below the upper thresholds",
         {{"controlSeries", series(49999)}, {"registroDias", 299}, {"cantRutinas", 999}},
         {1, 2, 4, 5, 7, 8}},
        {"every threshold met, goal reached",
         {{"controlSeries", series(50000)},
          {"registroDias", 300},
          {"cantRutinas", 1000},
          {"pesoIdeal", 70},
          {"pesoActual", 69.5},
          {"subirOBajar", "b"}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"every flag stored, no rule holding now",
         {{"logros", allStored}, {"pesoIdeal", 70}, {"pesoActual", 74}, {"subirOBajar", "b"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogrosManager& manager = build(c.values);
        ASSERT_EQ(manager.logros().size(), 10u);
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE("achievement " + std::to_string(n));
            const bool unlocked = c.unlocked.count(n) != 0;
            EXPECT_EQ(manager.logros()[n - 1]->logroId(), n);
            EXPECT_EQ(manager.logros()[n - 1]->clip(), item(n));
            auto name = item(n)->getChildAs<platform::TextField>("tfName");
            EXPECT_EQ(name->text(), LogrosReglas::titulo(n));
            EXPECT_EQ(name->textColor(), unlocked ? WHITE : AbstractLogro::LOCKED_COLOR);
            // The two pictures exclude each other, so both are checked; one left visible by
            // mistake would show through.
            EXPECT_EQ(part(n, "mcActive")->visible(), unlocked);
            EXPECT_EQ(part(n, "mcInactive")->visible(), !unlocked);
            EXPECT_EQ(button(n, "btnFb")->visible(), unlocked);
            EXPECT_EQ(button(n, "btnTw")->visible(), unlocked);
        }
    }
}

TEST_F(LogrosManagerTest, WithoutTheExtensionUnlockedItemsOfferNoShareButtons) {
    // Set before build(), so the items are created with the extension already unsupported.
    _social->setSupported(false);
    // 50000 repetitions unlock the first three items, so the missing extension is the one reason
    // left for their buttons to be hidden.
    build({{"controlSeries", series(50000)}});
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(part(n, "mcActive")->visible());
        EXPECT_FALSE(button(n, "btnFb")->visible());
        EXPECT_FALSE(button(n, "btnTw")->visible());
    }
}

TEST_F(LogrosManagerTest, APressOnAShareButtonSharesAtOnceAndShowsFrameTwoForHalfASecond) {
    build({{"controlSeries", series(1200)}});
    auto fb = button(1, "btnFb");
    _backend.advance(100);
    pressAndRelease(fb);
    // No time has been advanced since the press, so a call found here was made during the press
    // itself and not by a later tick.
    ASSERT_NE(_social->lastCall("openFeedDialog"), nullptr);
    const auto& feed = _social->lastCall("openFeedDialog")->arguments;
    EXPECT_EQ(feed.at(1), SHARE_1000);
    EXPECT_EQ(feed.at(4), "http://127.0.0.1:8080/tavemo/logros/logro-1.png");
    EXPECT_EQ(fb->currentFrame(), 2);
    // The pressed look still stands at 499 ms and ends at exactly 500 ms.
    _backend.advance(499);
    EXPECT_EQ(fb->currentFrame(), 2);
    _backend.advance(1);
    EXPECT_EQ(fb->currentFrame(), 1);

    auto tw = button(1, "btnTw");
    pressAndRelease(tw);
    ASSERT_NE(_social->lastCall("openTwitterComposer"), nullptr);
    EXPECT_EQ(_social->lastCall("openTwitterComposer")->arguments.at(0), SHARE_1000);
    auto image = _social->lastTwitterImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), AbstractLogro::CARD_WIDTH);
    EXPECT_EQ(image->height(), AbstractLogro::CARD_HEIGHT);
    EXPECT_EQ(image->getPixel32(3, 3), CARD_BACKGROUND);
    EXPECT_EQ(tw->currentFrame(), 2);
    // Pressing one button leaves the look of the other alone; fb had already returned to frame 1.
    EXPECT_EQ(fb->currentFrame(), 1);
    _backend.advance(500);
    EXPECT_EQ(tw->currentFrame(), 1);
}

// The card carries its achievement: the title, and the emblem shown on the frame of its number
// (the target of the goal weight has a lime bull's-eye, the repetitions' chevron leaves it dark).
TEST_F(LogrosManagerTest, TheCardShowsTheTitleAndTheEmblemOfItsAchievement) {
    LogrosManager& manager = build(
        {{"controlSeries", series(50000)}, {"pesoIdeal", 70}, {"pesoActual", 70}, {"subirOBajar", "b"}});
    // The first and last items are both unlocked by the seeded values. Their cards are drawn
    // directly, without going through a share button.
    auto first = manager.logros()[0]->drawCard();
    auto last = manager.logros()[9]->drawCard();
    ASSERT_TRUE(first && last);
    // Just below and left of the emblem's centre, clear of the target's arrow.
    const int cx = AbstractLogro::CARD_WIDTH / 2 - 10, cy = 372 + 5;
    EXPECT_EQ(last->getPixel32(cx, cy) & 0xFFFFFF, 0xCEDE00u);
    EXPECT_EQ(first->getPixel32(cx, cy), CARD_BACKGROUND);
    EXPECT_EQ(manager.logros()[9]->shareText(), std::string(AbstractLogro::SHARE_TEXT) + "PESO IDEAL");
}

TEST_F(LogrosManagerTest, DestroyUnsubscribesEveryItemAndReleasesTheButtons) {
    // Part of the text logged when a message is sent that nobody subscribes to. Its absence proves
    // a subscription, its presence that the subscription is gone.
    const std::string noSubscriber = "Can't send message";
    LogrosManager& manager = build({{"controlSeries", series(1200)}});
    Q3VX_Messenger::getInstance().sendMessage(platform::SocialEvent::REQUEST_FAILED, platform::SocialEvent{});
    Q3VX_Messenger::getInstance().sendMessage(platform::SocialEvent::REQUEST_RESPONSE,
                                              platform::SocialEvent{});
    EXPECT_FALSE(logged(noSubscriber));

    auto fb = button(1, "btnFb");
    pressAndRelease(fb);
    // Taken after the first press, which has already shared, so a later press that still shared
    // would raise the number.
    const std::size_t posts = _social->calls().size();
    // Called on the living manager before it is deleted: the list is empty afterwards, but the
    // strip and its clips stay for the checks below.
    manager.destroy();
    EXPECT_TRUE(manager.logros().empty());
    Q3VX_Messenger::getInstance().sendMessage(platform::SocialEvent::REQUEST_FAILED, platform::SocialEvent{});
    EXPECT_TRUE(logged(noSubscriber));

    // The buttons no longer share, and the pending reset of the pressed look went with them.
    pressAndRelease(fb);
    EXPECT_EQ(_social->calls().size(), posts);
    // Twice the half second of the pressed look, so a reset that was still pending would have
    // fired by now.
    _backend.advance(1000);
    EXPECT_EQ(fb->currentFrame(), 2);
}

}  // namespace
