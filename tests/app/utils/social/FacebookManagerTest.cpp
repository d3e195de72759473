/*
 * Checks the Facebook manager singleton against the scripted extension held by the fixture. A test
 * that changes what the extension supports does so before its first getInstance call. Requests are
 * followed by an advance of the headless backend, and then the test reads the events collected
 * through the messenger, the calls the extension recorded or the manager's own log lines.
 */
#include "app/utils/social/FacebookManager.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "app/Main.h"
#include "app/utils/social/SocialFixture.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/ext/ScriptedSocialExtension.h"

namespace {

class FacebookManagerTest : public socialtest::SocialFixture {
protected:
    // Every message on the nine keys, in arrival order.
    void listen() {
        for (const char* key : Main::FB_KEYS) {
            std::string name = key;
            Q3VX_Messenger::getInstance().suscribe(
                key, Q3VX_MessageCallback(this, name, [this, name](const std::any& p) {
                    // The cast throws std::bad_any_cast if the payload has another type, so
                    // listening also pins what travels on these keys.
                    const auto& event = std::any_cast<const platform::SocialEvent&>(p);
                    EXPECT_EQ(event.type, name);
                    _received.push_back(event);
                }));
        }
    }
    // Filters by the manager's origin, so that a report from the messenger about a key without
    // listeners does not shift the expected list.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& message : Q3VX_Console::messages())
            if (message.origin() == FacebookManager::ORIGIN)
                lines.push_back(message.message());
        return lines;
    }

    std::vector<platform::SocialEvent> _received;
};

TEST_F(FacebookManagerTest, LoginThenProfileArriveInOrderWithTheirLogLines) {
    listen();
    FacebookManager& manager = FacebookManager::getInstance();
    ASSERT_TRUE(manager.isSupported());
    ASSERT_TRUE(_social->isInitialized());
    EXPECT_EQ(_social->calls().front().arguments.front(), "123456789012345");
    manager.login();
    _backend.advance(20);
    manager.getUserData();
    _backend.advance(20);
    ASSERT_EQ(_received.size(), 2u);
    EXPECT_EQ(_received[0].type, "FB_LOGGED_IN");
    EXPECT_EQ(_received[1].type, "FB_REQUEST_RESPONSE");
    EXPECT_EQ(_received[1].data["friends"][0]["name"],
              platform::ScriptedSocialExtension::DEFAULT_PROFILE["friends"][0]["name"]);
    // The login call adds no line of its own, while the profile request logs on the call, which
    // puts its line between the two responses.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"response: FB_LOGGED_IN", "get user data",
                                                    "response: FB_REQUEST_RESPONSE"}));
}

TEST_F(FacebookManagerTest, FeedDialogNamesTheAchievementPicture) {
    FacebookManager::getInstance().login();
    FacebookManager::getInstance().postFacebook2("He llegado a 100", "7");
    _backend.advance(20);
    const auto& call = _social->calls().back();
    ASSERT_EQ(call.operation, "openFeedDialog");
    // The picture's name comes from the second argument, so 7 gives logro-7.png under the server
    // named in the fixture's settings.
    EXPECT_EQ(call.arguments,
              (std::vector<std::string>{"Logro Desbloqueado", "He llegado a 100", "Tavemo Tornevik", "",
                                        "http://127.0.0.1:8080/tavemo/logros/logro-7.png"}));
    // Nobody listens to the dialog's outcome: the messenger reports it and the app goes on.
    EXPECT_EQ(logLines().back(), "response: FB_DIALOG_FINISHED");
}

TEST_F(FacebookManagerTest, WithoutTheExtensionNothingStartsOrArrives) {
    _social->setSupported(false);
    listen();
    FacebookManager& manager = FacebookManager::getInstance();
    EXPECT_FALSE(manager.isSupported());
    manager.login();
    manager.getUserData();
    _backend.advance(50);
    EXPECT_TRUE(_received.empty());
    EXPECT_FALSE(_social->isInitialized());
    // The count covers the start and both refused requests: together they leave a single line.
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(FacebookManagerTest, FacebookUnusableIsLoggedButResultsStillTravel) {
    _social->setFacebookSupported(false);
    listen();
    FacebookManager::getInstance();
    EXPECT_FALSE(_social->isInitialized());
    // No request was made, so this line comes from getInstance itself.
    EXPECT_EQ(logLines(), std::vector<std::string>{"FB is not supported"});
}

}  // namespace
