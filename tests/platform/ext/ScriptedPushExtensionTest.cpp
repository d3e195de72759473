/*
 * Checks a push extension that plays back a text script. The scripted tests parse a script, call
 * init() and then advance the shared Scheduler's virtual clock, which is what makes queued events
 * reach the listener. The fixture keeps the events and a trace of "name@time", so that order and
 * delay can both be compared. The last tests cover the default device extension and the factory
 * that picks an implementation by name.
 */
#include "platform/ext/ScriptedPushExtension.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ext/ExtensionFactory.h"
#include "platform/time/Scheduler.h"

namespace platform {
namespace {

class ScriptedPushExtensionTest : public ::testing::Test {
protected:
    // The Scheduler is a shared singleton, so it is reset before and after each test; otherwise
    // tasks or time left by one test could show up in the next.
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    void listen(PushExtension& extension) {
        extension.addListener([this](const PushEvent& event) {
            _events.push_back(event);
            _trace.push_back(std::string(PushEvent::name(event.type)) + "@" +
                             std::to_string(_scheduler.now()));
        });
    }

    Scheduler& _scheduler = Scheduler::instance();
    std::vector<PushEvent> _events;
    std::vector<std::string> _trace;
};

TEST_F(ScriptedPushExtensionTest, RegistrationThenScriptedNotificationsArriveInOrder) {
    ScriptedPushExtension push;
    listen(push);
    ASSERT_TRUE(
        push.parseScript("delay 100\n"
                         "token abc-123\n"
                         "notify foreground {\"title\": \"Hola\", \"message\": \"A entrenar\"}\n"
                         "notify opened\n"
                         "notify dismissed\n"))
        << push.error();
    EXPECT_TRUE(push.isAvailable());
    EXPECT_TRUE(push.init("00000000-0000-0000-0000-000000000000", "1234567890123", true));
    EXPECT_TRUE(_events.empty());
    // The delay of 100 applies between events as well as before the first, so the token and three
    // notifications need 4 × 100.
    _scheduler.advance(400);
    EXPECT_EQ(_trace, (std::vector<std::string>{"TOKEN_REGISTERED@100", "FOREGROUND_NOTIFICATION@200",
                                                "NOTIFICATION_OPENED@300", "ALERT_DISMISSED@400"}));
    EXPECT_EQ(_events[0].data["token"], "abc-123");
    EXPECT_EQ(_events[1].data["title"], "Hola");
    ASSERT_EQ(push.initCalls().size(), 1u);
    EXPECT_EQ(push.initCalls()[0].senderNumber, "1234567890123");
    EXPECT_TRUE(push.initCalls()[0].autoRegister);

    // Queued at time 400 with the same delay of 100, so it arrives at 500.
    push.deliver({PushEvent::Type::FOREGROUND_NOTIFICATION, {{"message", "otra"}}, ""});
    _scheduler.advance(100);
    EXPECT_EQ(_trace.back(), "FOREGROUND_NOTIFICATION@500");
}

TEST_F(ScriptedPushExtensionTest, RefusalsAndFailures) {
    ScriptedPushExtension failing;
    listen(failing);
    ASSERT_TRUE(failing.parseScript("token fail"));
    // A true result only means that the request was accepted; the failure comes later, as an
    // event.
    EXPECT_TRUE(failing.init("id", "1234567890123", true));
    EXPECT_FALSE(failing.init("id", "1234567890123", true));  // once only
    _scheduler.advance(0);
    EXPECT_EQ(_trace, (std::vector<std::string>{"TOKEN_REGISTRATION_FAILED@0"}));
    EXPECT_FALSE(_events[0].error.empty());

    ScriptedPushExtension unsupported;
    listen(unsupported);
    ASSERT_TRUE(unsupported.parseScript("supported no"));
    EXPECT_FALSE(unsupported.isAvailable());
    EXPECT_FALSE(unsupported.init("id", "1234567890123", true));
    ScriptedPushExtension noIds;
    EXPECT_FALSE(noIds.init("", "", true));
    _scheduler.advance(10);
    // The one entry is the earlier failed registration: neither the repeated init() nor the
    // unsupported extension added an event.
    EXPECT_EQ(_trace.size(), 1u);

    for (const char* bad : {"available maybe", "notify loud {}", "notify opened [1]", "token", "sound on"}) {
        ScriptedPushExtension push;
        EXPECT_FALSE(push.parseScript(std::string("# c\n") + bad)) << bad;
        EXPECT_EQ(push.error().rfind("line 2:", 0), 0u) << push.error();
    }
}

TEST_F(ScriptedPushExtensionTest, TheDesktopDefaultIsNotAvailable) {
    auto push = PushExtension::device();
    ASSERT_TRUE(push);
    EXPECT_FALSE(push->isSupported());
    EXPECT_FALSE(push->isAvailable());
    EXPECT_FALSE(push->init("00000000-0000-0000-0000-000000000000", "1234567890123", true));
}

TEST_F(ScriptedPushExtensionTest, FactoryMakesEitherKindAndNamesBadChoices) {
    std::string error;
    EXPECT_FALSE(ExtensionFactory::createPush("none", "", error)->isSupported());
    EXPECT_TRUE(ExtensionFactory::createPush("scripted", "", error)->isSupported());
    EXPECT_FALSE(ExtensionFactory::createSocial("none", "", error)->isSupported());
    // An unknown kind gives null and an error naming it, unlike "none", which gives an object that
    // reports itself unsupported.
    EXPECT_FALSE(ExtensionFactory::createSocial("onesignal", "", error));
    EXPECT_NE(error.find("onesignal"), std::string::npos);

    const std::string path = ::testing::TempDir() + "social-script.txt";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the factory reads the file.
    std::ofstream(path) << "supported yes\nlogin wobble\n";
    EXPECT_FALSE(ExtensionFactory::createSocial("scripted", path, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    std::ofstream(path) << "supported no\n";
    auto social = ExtensionFactory::createSocial("scripted", path, error);
    ASSERT_TRUE(social) << error;
    EXPECT_FALSE(social->isSupported());
    std::remove(path.c_str());
}

}  // namespace
}  // namespace platform
