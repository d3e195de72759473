#pragma once

#include <memory>
#include <string>

namespace platform {
class BitmapData;
class SocialExtension;
struct SocialEvent;
}  // namespace platform

// The app's one contact with the device's social-network extension. The first getInstance()
// starts the extension (when the device has it) and initialises Facebook with the application id
// of the settings; from then on every result the extension reports is logged and sent on the
// messenger under the key equal to its type (the nine FB_* keys Main registers), with the
// platform::SocialEvent itself as the payload:
//
//     const auto& result = std::any_cast<const platform::SocialEvent&>(payload);
//
// Lives as long as the process. Without the extension every operation does nothing.
class FacebookManager {
public:
    static constexpr const char* ORIGIN = "FBManager";
    static constexpr const char* FEED_NAME = "Logro Desbloqueado";
    static constexpr const char* FEED_DESCRIPTION = "Tavemo Tornevik";
    static constexpr const char* PICTURE_PATH = "/tavemo/logros/logro-";

    static FacebookManager& getInstance();

    FacebookManager(const FacebookManager&) = delete;
    FacebookManager& operator=(const FacebookManager&) = delete;

    bool isSupported() const;
    // Logs the text and asks the console to show itself (it does only while debugging is on).
    void addMsg(const std::string& text);
    // Outcome: FB_LOGGED_IN, FB_LOGIN_CANCELED or FB_LOGIN_FAILED.
    void login();
    // Outcome: FB_REQUEST_RESPONSE (the signed-in user first in "friends") or FB_REQUEST_FAILED.
    void getUserData();
    // Opens the feed dialog for achievement `logro` ("1" to "10") with the share text.
    void postFacebook2(const std::string& text, const std::string& logro);
    void postTwitter(const std::string& text, std::shared_ptr<platform::BitmapData> image);

    // The address of an achievement's picture on the maker's web server.
    static std::string pictureAddress(const std::string& logro);

private:
    FacebookManager();
    void start();
    void forward(const platform::SocialEvent& event);

    std::shared_ptr<platform::SocialExtension> _extension;
};
