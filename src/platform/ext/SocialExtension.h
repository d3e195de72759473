#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ext/DeviceExtension.h"
#include "platform/ext/FeedDialogParams.h"
#include "platform/ext/SocialEvent.h"

namespace platform {

class BitmapData;

// The device's social-network extension: Facebook login, the own-profile request, the feed
// dialog and Twitter's composer. Every outcome arrives later, as a SocialEvent, on the main thread
// through the scheduler; no operation reports its outcome before it returns.
//
// Listeners are walked on a snapshot (one added during a dispatch is not called for that event;
// one removed is not called after its removal).
class SocialExtension : public DeviceExtension<SocialEvent> {
public:
    // The extension of this device; by default NotAvailableSocialExtension.
    static std::shared_ptr<SocialExtension> device();
    static void setDevice(std::shared_ptr<SocialExtension> extension);

    // Whether the extension exists on this device at all.
    virtual bool isSupported() const = 0;
    // Whether the extension can use Facebook here (checked before initFacebook).
    virtual bool isFacebookSupported() const = 0;
    virtual void initFacebook(const std::string& appId, const std::string& secondSetting) = 0;
    // Outcome: LOGGED_IN, LOGIN_CANCELED or LOGIN_FAILED.
    virtual void login() = 0;
    // Outcome: LOGGED_OUT.
    virtual void logout() = 0;
    // Outcome: REQUEST_RESPONSE (the profile) or REQUEST_FAILED.
    virtual void requestOwnProfile() = 0;
    // Outcome: DIALOG_FINISHED, DIALOG_CANCELED or DIALOG_FAILED.
    virtual void openFeedDialog(const FeedDialogParams& params) = 0;
    // Opens the tweet composer; no outcome is reported.
    virtual void openTwitterComposer(const std::string& text, std::shared_ptr<BitmapData> image) = 0;
};

}  // namespace platform
