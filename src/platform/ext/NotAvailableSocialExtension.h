#pragma once

#include "platform/ext/SocialExtension.h"

namespace platform {

// The desktop default: the extension does not exist. Every operation does nothing and no event is
// ever reported.
class NotAvailableSocialExtension : public SocialExtension {
public:
    bool isSupported() const override { return false; }
    bool isFacebookSupported() const override { return false; }
    void initFacebook(const std::string&, const std::string&) override {}
    void login() override {}
    void logout() override {}
    void requestOwnProfile() override {}
    void openFeedDialog(const FeedDialogParams&) override {}
    void openTwitterComposer(const std::string&, std::shared_ptr<BitmapData>) override {}
};

}  // namespace platform
