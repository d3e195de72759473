/*
 * Boots the app's main object on a headless backend and checks its state after start-up, its
 * reaction to ticks and keys, and the conditions under which it registers for push messages.
 * boot() hands over the settings and the push device, then builds Main and puts it on the
 * backend's root. A test then moves the virtual clock or sends keys, and reads the outcome from
 * Main, from the framework's singletons and from the device services the backend records.
 */
#include "app/Main.h"

#include <gtest/gtest.h>

#include "app/data/AppSettings.h"
#include "app/states/StateIntro.h"
#include "app/utils/storage/TempStore.h"
#include "framework/core/Q3VX_StateClass.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/device/Application.h"
#include "platform/ext/ScriptedPushExtension.h"

namespace {

class MainTest : public ::testing::Test {
protected:
    // The settings and the push device are set before Main exists, so that it finds them at
    // whatever point of its start-up it reads them. A test that replaces _push must do so before
    // this call.
    std::shared_ptr<Main> boot(const platform::Settings& settings = {}) {
        AppSettings::getInstance().setSettings(settings);
        platform::PushExtension::setDevice(_push);
        auto main = std::make_shared<Main>();
        _backend.root().addChild(main);
        return main;
    }

    TempStore _store;  // the app's store; made first and removed last
    platform::HeadlessBackend _backend;
    std::shared_ptr<platform::ScriptedPushExtension> _push =
        std::make_shared<platform::ScriptedPushExtension>();
};

TEST_F(MainTest, StartUpBuildsTheStageRegistersTheKeysAndKeepsTheDeviceAwake) {
    auto main = boot();
    EXPECT_TRUE(main->isInitialised());
    EXPECT_NE(Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::SYSTEM), nullptr);
    EXPECT_EQ(Q3VX_Stage::getInstance().stageWidth(), 640);
    EXPECT_EQ(Q3VX_Stage::getInstance().stageHeight(), 1136);
    for (const char* key : Main::FB_KEYS)
        EXPECT_TRUE(Q3VX_Messenger::getInstance().isRegistered(key)) << key;
    EXPECT_TRUE(_backend.deviceServices().keepAwake);
    // Activation renews the request.
    _backend.deviceServices().keepAwake = false;
    _backend.deactivate();
    EXPECT_TRUE(_backend.deviceServices().keepAwake);
}

TEST_F(MainTest, TheIntroIsBuiltAtTheFirstTick) {
    auto main = boot();
    EXPECT_TRUE(main->gameLoop()->hasPendingChange());
    EXPECT_EQ(std::dynamic_pointer_cast<StateIntro>(main->gameLoop()->currentState()), nullptr);
    // One timer period of 16 ms is enough to carry out the queued change. Until then the cast
    // above gives null, whether there is no state yet or a different one.
    _backend.advance(16);
    EXPECT_NE(std::dynamic_pointer_cast<StateIntro>(main->gameLoop()->currentState()), nullptr);
    EXPECT_EQ(main->gameLoop()->timerPeriod(), 16);
}

TEST_F(MainTest, BackKeyNeverEndsTheApp) {
    auto main = boot();
    EXPECT_FALSE(_backend.deviceKey(platform::Application::KEY_BACK));
    EXPECT_FALSE(_backend.deviceServices().exitRequested);
    // Covers six ticks of 16 ms, so an exit put off to a later tick would show as well.
    _backend.advance(100);
    EXPECT_FALSE(_backend.quitRequested());
}

TEST_F(MainTest, PushRegistrationNeedsBothIdsAndAnAvailableService) {
    struct Case {
        const char* appId;
        const char* sender;
        bool available;
        bool registers;
    };
    const char* id = "0b6ad2f4-1c2d-4e5f-8a9b-0c1d2e3f4a5b";
    const char* number = "1234567890123";
    // The first case meets all three conditions and the others break one each, so a failure points
    // at the condition concerned. A placeholder id counts as no id.
    for (Case c : {Case{id, number, true, true},
                   Case{platform::Settings::PUSH_APP_ID_PLACEHOLDER, number, true, false},
                   Case{id, platform::Settings::PUSH_SENDER_PLACEHOLDER, true, false},
                   Case{id, number, false, false}}) {
        SCOPED_TRACE(std::string(c.appId) + " " + c.sender);
        _push = std::make_shared<platform::ScriptedPushExtension>();
        _push->setAvailable(c.available);
        platform::Settings settings;
        settings.pushAppId = c.appId;
        settings.pushSenderNumber = c.sender;
        auto main = boot(settings);
        EXPECT_EQ(main->pushRegistered(), c.registers);
        // Stops the test on a wrong count, because the lines below index the first call.
        ASSERT_EQ(_push->initCalls().size(), c.registers ? 1u : 0u);
        if (c.registers) {
            EXPECT_EQ(_push->initCalls()[0].appId, id);
            EXPECT_EQ(_push->initCalls()[0].senderNumber, number);
            EXPECT_TRUE(_push->initCalls()[0].autoRegister);
        }
        // Push events change nothing and nothing fails on them.
        _backend.advance(50);
        // The backend serves all four passes, so this Main has to go before the next one is added.
        _backend.root().removeChild(main.get());
    }
}

// Ctrl+Q ends the app, whatever has the focus; Q alone or with Alt Gr (Ctrl and Alt) types.
TEST_F(MainTest, CtrlQEndsTheApp) {
    auto main = boot();
    _backend.advance(100);
    // 81 is the key code of Q. These two presses must leave the app running, so the flag is
    // checked before Ctrl is held without Alt.
    _backend.pressKey(81, 'q');
    _backend.pressKey(81, 0, true, false, true);
    EXPECT_FALSE(_backend.deviceServices().exitRequested);
    _backend.pressKey(81, 0, true);
    EXPECT_TRUE(_backend.deviceServices().exitRequested);
    EXPECT_TRUE(_backend.quitRequested());
}

}  // namespace
