/*
 * Checks how the messenger registers keys, delivers payloads to subscribers and reports misuse. A
 * key must be registered before it can be subscribed to or sent, and sending then calls its
 * subscribers in the order they joined. Subscribers may throw, or change the key's list in the
 * middle of a delivery, without stopping the messenger. Refused calls leave a message in the log,
 * and these tests read it to see which step refused.
 */
#include "framework/system/messenger/Q3VX_Messenger.h"

#include <stdexcept>

#include "framework/FrameworkTestSupport.h"

using namespace frameworktest;

namespace {

class MessengerTest : public ::testing::Test {
protected:
    // Each call builds a new callback with the same owner and name. The tests unsubscribe by
    // passing such a fresh one, so a subscriber is matched by owner and name and not by its
    // function. The payload must be a std::string or absent, as any_cast throws on another type.
    Q3VX_MessageCallback recorder(const std::string& name) {
        return Q3VX_MessageCallback(this, name, [this, name](const std::any& payload) {
            calls.push_back(name +
                            (payload.has_value() ? "(" + std::any_cast<std::string>(payload) + ")" : "()"));
        });
    }
    Q3VX_Messenger& messenger = Q3VX_Messenger::getInstance();
    std::vector<std::string> calls;
};

TEST_F(MessengerTest, DeliveryIsInSubscriptionOrderAndDuplicatesCount) {
    ASSERT_TRUE(messenger.registerKey("FB_LOGGED_IN", false));
    messenger.suscribe("FB_LOGGED_IN", recorder("a"));
    messenger.suscribe("FB_LOGGED_IN", recorder("b"));
    // The same callback may be subscribed twice and is then called twice, each time at its own
    // place in the order.
    messenger.suscribe("FB_LOGGED_IN", recorder("a"));
    messenger.sendMessage("FB_LOGGED_IN", std::string("x"));
    messenger.sendMessage("FB_LOGGED_IN");
    EXPECT_EQ(calls, (std::vector<std::string>{"a(x)", "b(x)", "a(x)", "a()", "b()", "a()"}));

    calls.clear();
    // Removes just the first match: a, b, a becomes b, a.
    messenger.unsuscribe("FB_LOGGED_IN", recorder("a"));
    messenger.sendMessage("FB_LOGGED_IN", std::string("y"));
    EXPECT_EQ(calls, (std::vector<std::string>{"b(y)", "a(y)"}));
}

TEST_F(MessengerTest, AFailingSubscriberIsLoggedAndTheOthersStillRun) {
    messenger.registerKey("key", false);
    auto thrower = [](const std::string& name, auto&& error) {
        // The error is copied into the callback. One subscriber throws a runtime_error and the
        // other a plain int, so catching only std::exception would not be enough.
        return Q3VX_MessageCallback(nullptr, name, [error](const std::any&) { throw error; });
    };
    messenger.suscribe("key", thrower("Failing::first", std::runtime_error("boom")));
    messenger.suscribe("key", recorder("ok"));
    messenger.suscribe("key", thrower("Failing::second", 42));
    EXPECT_NO_THROW(messenger.sendMessage("key", std::string("p")));
    EXPECT_EQ(calls, (std::vector<std::string>{"ok(p)"}));
    EXPECT_TRUE(logged("Q3VX_KeyRegister::sendMessage", "Can't send message to function Failing::first"));
    EXPECT_TRUE(logged("Q3VX_KeyRegister::sendMessage", "Can't send message to function Failing::second"));
}

TEST_F(MessengerTest, SubscribersMayChangeTheKeyDuringADelivery) {
    messenger.registerKey("key", false);
    Q3VX_MessageCallback late = recorder("late");
    Q3VX_MessageCallback victim = recorder("victim");
    // Declared before it is assigned, because its own function refers to it by reference in order
    // to unsubscribe it.
    Q3VX_MessageCallback self;
    self = Q3VX_MessageCallback(this, "self", [&](const std::any&) {
        calls.push_back("self");
        messenger.unsuscribe("key", self);
        messenger.unsuscribe("key", victim);
        messenger.suscribe("key", late);
    });
    messenger.suscribe("key", self);
    messenger.suscribe("key", victim);
    // During this delivery self removes itself and victim and adds late. Victim is skipped
    // although it was subscribed at the start, and late has to wait for the next message.
    messenger.sendMessage("key");
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    calls.clear();
    messenger.sendMessage("key");
    EXPECT_EQ(calls, (std::vector<std::string>{"late()"}));

    // Unregistering the key from inside its own delivery is safe too.
    messenger.suscribe(
        "key", Q3VX_MessageCallback(this, "drop", [&](const std::any&) { messenger.unRegisterKey("key"); }));
    messenger.suscribe("key", recorder("after"));
    calls.clear();
    // The order is late, drop, after. Drop removes the key and records nothing, so the delivery
    // ends there and after is never reached.
    messenger.sendMessage("key");
    EXPECT_EQ(calls, (std::vector<std::string>{"late()"}));
    EXPECT_FALSE(messenger.isRegistered("key"));
}

TEST_F(MessengerTest, MisuseIsLoggedAndChangesNothing) {
    // Each act must add exactly one log entry with this origin, text and type. The third case has
    // both an unknown key and an empty callback and shows that the callback is checked first. The
    // help key needs no registration in this test, since registering it is already refused as a
    // duplicate.
    struct Case {
        std::function<void()> act;
        const char* origin;
        std::string message;
        const char* type;
    } cases[] = {
        {[&] { messenger.sendMessage("nokey"); }, "Q3VX_Messenger::sendMessage", "The key is not registered",
         Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR},
        {[&] { messenger.suscribe("nokey", recorder("a")); }, "Q3VX_Messenger::suscribe",
         "the key doesn't exists", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR},
        {[&] { messenger.suscribe("nokey", Q3VX_MessageCallback()); }, "Q3VX_Messenger::suscribe",
         "callback is null", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR},
        {[&] { messenger.unsuscribe("nokey", recorder("a")); }, "Q3VX_Messenger::unsuscribe",
         "Key nokey is not registered", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR},
        {[&] { messenger.unsuscribe("empty", recorder("a")); }, "Q3VX_KeyRegister::remove",
         "Function a is not registered in the key", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR},
        {[&] { messenger.sendMessage("empty"); }, "Q3VX_KeyRegister::sendMessage",
         "Can't send message to function null", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR},
        {[&] { EXPECT_FALSE(messenger.registerKey("help", true)); }, "Q3VX_Messenger::registerKey",
         "Key help is already registered", Q3VX_ConsoleMessageTypes::WARNING},
        {[&] { EXPECT_FALSE(messenger.unRegisterKey("nokey")); }, "Q3VX_Messenger::unRegisterKey",
         "Key nokey is not registered", Q3VX_ConsoleMessageTypes::WARNING},
    };
    // Registered without subscribers for the two cases that need a known key with nothing in it.
    // Sending to it is reported as a null function.
    messenger.registerKey("empty", false);
    for (const auto& c : cases) {
        // Counts relative to the entries already in the log, so earlier messages do not matter.
        std::size_t before = logCount();
        c.act();
        EXPECT_EQ(logCount(), before + 1) << c.message;
        EXPECT_TRUE(logged(c.origin, c.message, c.type)) << c.message;
    }
    EXPECT_TRUE(calls.empty());

    // A key subscribed to before it existed starts empty once registered.
    messenger.registerKey("nokey", false);
    messenger.suscribe("nokey", recorder("fresh"));
    // The attempts to subscribe recorder a before the key existed were not kept, so only fresh is
    // called.
    messenger.sendMessage("nokey");
    EXPECT_EQ(calls, (std::vector<std::string>{"fresh()"}));
}

TEST_F(MessengerTest, HelpListsOnlyConsoleCommands) {
    for (const char* key :
         {"FB_DIALOG_CANCELED", "FB_DIALOG_FAILED", "FB_DIALOG_FINISHED", "FB_LOGGED_IN", "FB_LOGGED_OUT",
          "FB_LOGIN_CANCELED", "FB_LOGIN_FAILED", "FB_REQUEST_FAILED", "FB_REQUEST_RESPONSE"})
        messenger.registerKey(key, false);
    // The keys above were registered with false and must not be listed. Help adds a single line,
    // its own name, and its payload makes no difference.
    std::size_t before = logCount();
    messenger.sendMessage("help", std::string("anything"));
    ASSERT_EQ(logCount(), before + 1);
    EXPECT_TRUE(logged("Q3VX_Messenger::Command", "help", Q3VX_ConsoleMessageTypes::LOG));

    messenger.registerKey("#reset", true);
    messenger.sendMessage("help");
    // One line came from the first help, and the second adds two, help and #reset, which makes
    // before + 3.
    EXPECT_EQ(logCount(), before + 3);
    EXPECT_TRUE(logged("Q3VX_Messenger::Command", "#reset", Q3VX_ConsoleMessageTypes::LOG));
}

}  // namespace
