/*
 * Turns the end of a feed dialog into a toast for the user. The constructor subscribes one
 * callback per dialog key, each passing its own key and the event's error text to onDialog, which
 * picks the toast and logs a failure. The destructor unsubscribes the same keys, since the
 * callbacks hold `this`. twitterOpened keeps no state and shows its toast at once.
 */
#include "app/logros/ShareOutcome.h"

#include <any>

#include "app/ui/Toast.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/ext/SocialEvent.h"

namespace {
constexpr const char* ORIGIN = "ShareOutcome";
constexpr const char* KEYS[] = {platform::SocialEvent::DIALOG_FINISHED,
                                platform::SocialEvent::DIALOG_CANCELED, platform::SocialEvent::DIALOG_FAILED};

// Used on subscribing and on unsubscribing, so both callbacks for a key carry the same name.
std::string callbackName(const char* key) {
    return std::string("ShareOutcome::") + key;
}
}  // namespace

ShareOutcome::ShareOutcome() {
    auto& messenger = Q3VX_Messenger::getInstance();
    for (const char* key : KEYS)
        messenger.suscribe(
            key, Q3VX_MessageCallback(this, callbackName(key), [this, key](const std::any& payload) {
                // The pointer form of any_cast gives nullptr for a payload of another type instead
                // of throwing; the error text is then empty.
                const auto* event = std::any_cast<platform::SocialEvent>(&payload);
                onDialog(key, event ? event->error : std::string());
            }));
}

ShareOutcome::~ShareOutcome() {
    auto& messenger = Q3VX_Messenger::getInstance();
    for (const char* key : KEYS)
        messenger.unsuscribe(key, Q3VX_MessageCallback(this, callbackName(key), nullptr));
}

void ShareOutcome::onDialog(const std::string& key, const std::string& error) {
    const std::string failed = platform::SocialEvent::DIALOG_FAILED;
    if (key == failed)
        Q3VX_Console::getInstance().addLog(ORIGIN, "The feed dialog failed: " + error,
                                           Q3VX_ConsoleMessageTypes::WARNING);
    Toast::getInstance().show(key == platform::SocialEvent::DIALOG_FINISHED ? SHARED
                              : key == failed                               ? FAILED
                                                                            : CANCELED);
}

void ShareOutcome::twitterOpened(bool withCard) {
    Toast::getInstance().show(withCard ? TWEET_WITH_CARD : TWEET_WITHOUT_CARD);
}
