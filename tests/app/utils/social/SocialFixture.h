#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "app/data/AppSettings.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/ext/ScriptedSocialExtension.h"

namespace socialtest {

// A headless root with the scripted social extension in the device slot, settings that name a
// Facebook app, and the messenger keys the social events arrive on registered as the app's entry
// registers them.
class SocialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings settings;
        settings.server = "http://127.0.0.1:8080";
        settings.facebookAppId = "123456789012345";
        AppSettings::getInstance().setSettings(settings);
        platform::SocialExtension::setDevice(_social);
        for (const char* key : Main::FB_KEYS)
            Q3VX_Messenger::getInstance().registerKey(key, false);
    }

    platform::HeadlessBackend _backend;
    std::shared_ptr<platform::ScriptedSocialExtension> _social =
        std::make_shared<platform::ScriptedSocialExtension>();
};

}  // namespace socialtest
