/*
 * Passes requests to the device's social extension and its results to the messenger. _extension is
 * set only once the extension is found and reports support, so a null check guards each operation.
 * The operations return no outcome: it comes through the listener into forward(), which logs it
 * before sending it on.
 */
#include "app/utils/social/FacebookManager.h"

#include "app/data/AppSettings.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/ext/FeedDialogParams.h"
#include "platform/ext/SocialEvent.h"
#include "platform/ext/SocialExtension.h"

FacebookManager& FacebookManager::getInstance() {
    // A local static is initialised once, so only the first call runs start(). Nothing reached
    // from start() may call getInstance(), since re-entering that initialisation is undefined.
    static FacebookManager* instance = [] {
        auto* manager = new FacebookManager();
        manager->start();
        return manager;
    }();
    return *instance;
}

FacebookManager::FacebookManager() = default;

void FacebookManager::start() {
    std::shared_ptr<platform::SocialExtension> extension = platform::SocialExtension::device();
    Q3VX_Console& console = Q3VX_Console::getInstance();
    if (!extension || !extension->isSupported()) {
        console.addLog(ORIGIN, "the social-network extension is not available on this device");
        return;
    }
    _extension = extension;
    // Lack of Facebook support only skips its initialisation: the extension is kept and listened
    // to, as postTwitter() uses it too.
    if (!_extension->isFacebookSupported()) {
        console.addLog(ORIGIN, "FB is not supported");
    } else {
        _extension->initFacebook(AppSettings::getInstance().settings().facebookAppId, "");
    }
    // The manager lives as long as the process, so the listener may keep a plain pointer.
    _extension->addListener([this](const platform::SocialEvent& event) { forward(event); });
}

bool FacebookManager::isSupported() const {
    return _extension && _extension->isSupported();
}

void FacebookManager::addMsg(const std::string& text) {
    Q3VX_Console& console = Q3VX_Console::getInstance();
    console.addLog(ORIGIN, text, Q3VX_ConsoleMessageTypes::LOG);
    console.show();
}

void FacebookManager::forward(const platform::SocialEvent& event) {
    addMsg("response: " + event.type);
    Q3VX_Messenger::getInstance().sendMessage(event.type, event);
}

void FacebookManager::login() {
    if (_extension)
        _extension->login();
}

void FacebookManager::getUserData() {
    // Leaving before the log line means "get user data" is logged only when a request follows.
    if (!_extension)
        return;
    addMsg("get user data");
    _extension->requestOwnProfile();
}

std::string FacebookManager::pictureAddress(const std::string& logro) {
    // For "3" this is the server setting, PICTURE_PATH and "3.png"; the path brings its own
    // leading slash.
    return AppSettings::getInstance().settings().server + PICTURE_PATH + logro + ".png";
}

void FacebookManager::postFacebook2(const std::string& text, const std::string& logro) {
    if (!_extension)
        return;
    platform::FeedDialogParams params;
    params.name = FEED_NAME;
    // The share text becomes the caption, while name and description are the same for every
    // achievement.
    params.caption = text;
    params.description = FEED_DESCRIPTION;
    params.link = "";
    params.picture = pictureAddress(logro);
    _extension->openFeedDialog(params);
}

void FacebookManager::postTwitter(const std::string& text, std::shared_ptr<platform::BitmapData> image) {
    // The image is moved on, so the manager keeps no share in it.
    if (_extension)
        _extension->openTwitterComposer(text, std::move(image));
}
