/*
 * Drives the one shared Application with a local DeviceServices that records what it is asked to
 * do. A device key goes to the listeners first, and its default action follows only if none
 * prevented it; activation is reported only when the state changes. Each test detaches its
 * services before they go out of scope, because the Application outlives them.
 */
#include "platform/device/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/Event.h"

using namespace platform;

TEST(ApplicationTest, BackEndsTheAppUnlessAListenerPreventsIt) {
    Application& app = Application::instance();
    DeviceServices services;
    app.setServices(&services);
    std::vector<unsigned> keys;
    bool cancelBack = true;
    auto id = app.addEventListener(EventType::KEY_DOWN, [&](Event& e) {
        keys.push_back(static_cast<KeyEvent&>(e).keyCode);
        if (cancelBack)
            e.preventDefault();
    });
    EXPECT_FALSE(app.deviceKey(Application::KEY_BACK, true));
    EXPECT_FALSE(services.exitRequested);
    EXPECT_FALSE(app.deviceKey(Application::KEY_MENU, true));  // Menu has no default action
    cancelBack = false;
    EXPECT_FALSE(app.deviceKey(Application::KEY_BACK, false));  // a release does nothing
    // True means that the default action ran, here the exit request to the services.
    EXPECT_TRUE(app.deviceKey(Application::KEY_BACK, true));
    EXPECT_TRUE(services.exitRequested);
    // Four calls leave three entries: a prevented press is still recorded, but the release reaches
    // no KEY_DOWN listener.
    EXPECT_EQ(keys,
              (std::vector<unsigned>{Application::KEY_BACK, Application::KEY_MENU, Application::KEY_BACK}));
    app.removeEventListener(id);
    app.setServices(nullptr);
}

TEST(ApplicationTest, ActivateAndDeactivateAreReportedOnChange) {
    Application& app = Application::instance();
    std::vector<std::string> log;
    for (const char* type : {EventType::ACTIVATE, EventType::DEACTIVATE})
        app.addEventListener(type, [&log, type](Event&) { log.push_back(type); });
    app.activate();  // already active
    app.deactivate();
    app.deactivate();
    EXPECT_FALSE(app.isActive());
    app.activate();
    // Of the four calls only the first deactivate and the last activate change the state.
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));

    DeviceServices services;
    app.setServices(&services);
    app.setKeepAwake(true);
    EXPECT_TRUE(app.openUrl("https://example.org/"));
    EXPECT_TRUE(services.keepAwake);
    EXPECT_EQ(services.openedUrls, std::vector<std::string>{"https://example.org/"});
    app.setServices(nullptr);
}
