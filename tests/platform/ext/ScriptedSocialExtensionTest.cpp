/*
 * Checks a social extension whose login, profile and dialog results come from a script or from
 * built-in defaults. Calls queue their results on the shared Scheduler, and a listener sees them
 * only when the test advances the virtual clock. The fixture records each event and a "type@time"
 * string, which the tests compare to establish outcome, order and delay. Other tests look at the
 * recorded calls, at script errors, at calls made in the wrong order and at an extension destroyed
 * with a result pending.
 */
#include "platform/ext/ScriptedSocialExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/ext/NotAvailableSocialExtension.h"
#include "platform/time/Scheduler.h"

namespace platform {
namespace {

class ScriptedSocialExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
        // _social is listened to from the start; a test that makes its own extension must call
        // listen() on it, and its events then go into the same logs.
        listen(_social);
    }
    void TearDown() override { _scheduler.reset(); }

    void listen(SocialExtension& extension) {
        extension.addListener([this](const SocialEvent& event) {
            _events.push_back(event);
            _types.push_back(event.type + "@" + std::to_string(_scheduler.now()));
        });
    }

    Scheduler& _scheduler = Scheduler::instance();
    ScriptedSocialExtension _social;
    std::vector<SocialEvent> _events;
    std::vector<std::string> _types;
};

TEST_F(ScriptedSocialExtensionTest, LoginThenProfileArriveLaterAndInOrder) {
    _social.setDelay(150);
    _social.initFacebook("123456789012345", "");
    _social.login();
    EXPECT_TRUE(_events.empty());  // never before the call returns
    _scheduler.advance(150);
    _social.requestOwnProfile();
    _scheduler.advance(150);
    EXPECT_EQ(_types, (std::vector<std::string>{"FB_LOGGED_IN@150", "FB_REQUEST_RESPONSE@300"}));
    ASSERT_EQ(_events.size(), 2u);
    EXPECT_EQ(_events[0].data["userId"], "100004217390516");
    const auto& me = _events[1].data["friends"][0];
    EXPECT_EQ(me["name"], "Lucía Fernández");
    EXPECT_EQ(me["id"], "100004217390516");
}

TEST_F(ScriptedSocialExtensionTest, ScriptedOutcomesAreUsedInTurnAndTheLastOneStays) {
    ASSERT_TRUE(
        _social.parseScript("# a user who cancels first\n"
                            "login cancel\n"
                            "login fail\n"
                            "login ok\n"
                            "\n"
                            "profile fail\n"
                            "profile {\"friends\": [{\"name\": \"Íñigo\", \"id\": \"42\"}]}\n"
                            "dialog canceled\n"
                            "dialog failed\n"))
        << _social.error();
    _social.initFacebook("123456789012345", "");
    // Four logins meet three scripted outcomes: cancel, fail, ok, then ok again because the last
    // one repeats. The three dialogs below likewise give canceled, failed, failed.
    for (int i = 0; i < 4; ++i) {
        _social.login();
    }
    _social.requestOwnProfile();
    _social.requestOwnProfile();
    _social.openFeedDialog({});
    _social.openFeedDialog({});
    _social.openFeedDialog({});
    // With no delay set the events are due at time 0, yet they still wait for the Scheduler;
    // advance(0) delivers them in call order.
    _scheduler.advance(0);
    EXPECT_EQ(_types,
              (std::vector<std::string>{"FB_LOGIN_CANCELED@0", "FB_LOGIN_FAILED@0", "FB_LOGGED_IN@0",
                                        "FB_LOGGED_IN@0", "FB_REQUEST_FAILED@0", "FB_REQUEST_RESPONSE@0",
                                        "FB_DIALOG_CANCELED@0", "FB_DIALOG_FAILED@0", "FB_DIALOG_FAILED@0"}));
    // Events 0 to 3 are the logins and 4 is the failed profile, so 5 is the scripted one.
    EXPECT_EQ(_events[5].data["friends"][0]["name"], "Íñigo");
    EXPECT_FALSE(_events[1].error.empty());
}

TEST_F(ScriptedSocialExtensionTest, BehavesLikeTheRealExtensionWhenUsedOutOfOrder) {
    _social.login();              // not initialised
    _social.requestOwnProfile();  // nobody signed in
    _social.logout();             // nobody signed in: nothing
    _scheduler.advance(0);
    EXPECT_EQ(_types, (std::vector<std::string>{"FB_LOGIN_FAILED@0", "FB_REQUEST_FAILED@0"}));

    ScriptedSocialExtension noFacebook;
    listen(noFacebook);
    noFacebook.setFacebookSupported(false);
    noFacebook.initFacebook("123456789012345", "");
    // Support for the extension and for Facebook are separate: turning Facebook off leaves
    // isSupported() true but keeps initFacebook() from taking effect.
    EXPECT_TRUE(noFacebook.isSupported());
    EXPECT_FALSE(noFacebook.isInitialized());

    ScriptedSocialExtension missing;
    listen(missing);
    ASSERT_TRUE(missing.parseScript("supported no"));
    missing.initFacebook("123456789012345", "");
    missing.login();
    missing.openFeedDialog({});
    // Drops the two entries checked above, so that anything present after the advance would come
    // from noFacebook or missing.
    _types.clear();
    _scheduler.advance(10);
    EXPECT_TRUE(_types.empty());
    EXPECT_FALSE(missing.isSupported());
}

TEST_F(ScriptedSocialExtensionTest, ABadScriptNamesItsLineAndChangesNothing) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"login ok\nlogin maybe\n", "line 2:"}, {"# c\nprofile {not json}\n", "line 2:"},
        {"profile [1,2]\n", "line 1:"},         {"delay -5\n", "line 1:"},
        {"supported perhaps\n", "line 1:"},     {"\n\ntweet ok\n", "line 3:"},
    };
    for (const auto& c : cases) {
        ScriptedSocialExtension social;
        EXPECT_FALSE(social.parseScript(c.text)) << c.text;
        EXPECT_EQ(social.error().rfind(c.where, 0), 0u) << social.error();
    }
    // "login cancel" before the bad line must not have been applied.
    ASSERT_FALSE(_social.parseScript("login cancel\nlogin sometimes\n"));
    _social.initFacebook("123456789012345", "");
    _social.login();
    _scheduler.advance(0);
    // A login succeeds by default, so FB_LOGGED_IN shows that the cancel was discarded with the
    // rest of the script.
    EXPECT_EQ(_types, (std::vector<std::string>{"FB_LOGGED_IN@0"}));
}

TEST_F(ScriptedSocialExtensionTest, RecordsWhatTheAppAskedToShare) {
    _social.initFacebook("123456789012345", "");
    _social.openFeedDialog({"Logro Desbloqueado", "He completado 100 abdominales", "Tavemo Tornevik", "",
                            "http://example.test/tavemo/logros/logro-7.png"});
    auto image = BitmapData::create(4, 4);
    _social.openTwitterComposer("Mi logro", image);
    _scheduler.advance(0);
    const auto& calls = _social.calls();
    // initFacebook() is recorded too, which makes the dialog call 1 and the composer call 2.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"123456789012345", ""}));
    EXPECT_EQ(calls[1].operation, "openFeedDialog");
    EXPECT_EQ(calls[1].arguments.back(), "http://example.test/tavemo/logros/logro-7.png");
    EXPECT_EQ(calls[1].arguments[1], "He completado 100 abdominales");
    EXPECT_EQ(calls[2].arguments[0], "Mi logro");
    // The record holds just the word "image" for the attachment; the bitmap itself is available
    // from lastTwitterImage().
    EXPECT_EQ(calls[2].arguments[1], "image");
    EXPECT_EQ(_social.lastTwitterImage(), image);
    EXPECT_EQ(_types, (std::vector<std::string>{"FB_DIALOG_FINISHED@0"}));  // the composer reports nothing
}

TEST_F(ScriptedSocialExtensionTest, NothingReachesListenersOfADestroyedExtension) {
    auto social = std::make_unique<ScriptedSocialExtension>();
    listen(*social);
    social->initFacebook("123456789012345", "");
    social->login();
    // The login result is still queued here. It must die with the extension, or the advance would
    // deliver an event for an object that is gone.
    social.reset();
    _scheduler.advance(10);
    EXPECT_TRUE(_events.empty());
}

TEST_F(ScriptedSocialExtensionTest, TheDesktopDefaultIsNotAvailableAndSilent) {
    auto device = SocialExtension::device();
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->isSupported());
    listen(*device);
    device->initFacebook("123456789012345", "");
    device->login();
    device->requestOwnProfile();
    _scheduler.advance(10);
    // Unlike the uninitialised scripted extension, which reports failures, this one sends no event
    // at all for these calls.
    EXPECT_TRUE(_events.empty());
}

}  // namespace
}  // namespace platform
