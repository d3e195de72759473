/*
 * Checks which addresses may be opened and that an exit request reaches the callback given to the
 * constructor.
 */
#include "platform/backend/SdlDeviceServices.h"

#include <gtest/gtest.h>

using platform::SdlDeviceServices;

namespace {

// Addresses come from the downloaded banner list: only web pages may reach the system's opener.
TEST(SdlDeviceServicesTest, opensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://example.com/", true},
        {"https://example.com/promo?id=3&x=%20", true},
        {"HTTPS://Example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"http://", false},
        {"http:///local/path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlDeviceServices::isWebAddress(c.url), c.opened) << c.url;
    }
    SdlDeviceServices services(nullptr);
    // A refused address returns false and must not be recorded in openedUrls either.
    EXPECT_FALSE(services.openUrl("file:///etc/passwd"));
    EXPECT_TRUE(services.openedUrls.empty());
}

TEST(SdlDeviceServicesTest, exitEndsTheLoop) {
    int exits = 0;
    SdlDeviceServices services([&] { ++exits; });
    services.exit();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(services.exitRequested);
}

}  // namespace
