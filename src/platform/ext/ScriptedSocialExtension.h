#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ext/SocialExtension.h"

namespace platform {

// A social-network extension that plays a script, for tests and demos. It behaves like the real
// one: login must follow initFacebook, the profile request needs a signed-in user, and each outcome
// arrives through the scheduler `delay` milliseconds after the call (0 by default: at the next
// turn of the event loop, never before the call returns).
//
// Outcomes are queued per operation; each call takes the next one, and the last one stays for
// the calls after it. With nothing scripted, login succeeds, the profile is DEFAULT_PROFILE and
// the feed dialog finishes.
//
// Script file, one directive per line (`#` starts a comment line):
//   supported yes|no        the extension exists (default yes)
//   facebook yes|no         Facebook can be used (default yes)
//   delay <ms>              delay of every outcome
//   login ok|cancel|fail    the next login's outcome
//   profile <json>|fail     the next profile answer: {"friends": [{"name": ..., "id": ...}]}
//   dialog finished|canceled|failed
//   logout                  the user is signed out (FB_LOGGED_OUT) right after the next login
//
// Every call is recorded with its arguments, so tests can check what the app asked for.
class ScriptedSocialExtension : public SocialExtension {
public:
    enum class LoginOutcome { OK, CANCEL, FAIL };
    enum class DialogOutcome { FINISHED, CANCELED, FAILED };

    struct Call {
        std::string operation;
        std::vector<std::string> arguments;
    };

    static const nlohmann::json DEFAULT_PROFILE;
    static constexpr const char* ACCESS_TOKEN = "scripted-access-token";

    ScriptedSocialExtension();

    // Applies a script; false (with error()) for a line it does not understand, naming the line.
    // Nothing of a rejected script is applied.
    bool parseScript(const std::string& text);
    bool loadScript(const std::string& path);
    const std::string& error() const { return _error; }

    void setSupported(bool supported) { _supported = supported; }
    void setFacebookSupported(bool supported) { _facebookSupported = supported; }
    void setDelay(std::int64_t delayMs) { _delayMs = delayMs < 0 ? 0 : delayMs; }
    void scriptLogin(LoginOutcome outcome) { _logins.push_back(outcome); }
    void scriptProfile(nlohmann::json payload) { _profiles.push_back({true, std::move(payload)}); }
    void scriptProfileFailure() { _profiles.push_back({false, {}}); }
    void scriptDialog(DialogOutcome outcome) { _dialogs.push_back(outcome); }

    bool isSupported() const override { return _supported; }
    bool isFacebookSupported() const override { return _supported && _facebookSupported; }
    void initFacebook(const std::string& appId, const std::string& secondSetting) override;
    void login() override;
    void logout() override;
    void requestOwnProfile() override;
    void openFeedDialog(const FeedDialogParams& params) override;
    void openTwitterComposer(const std::string& text, std::shared_ptr<BitmapData> image) override;

    bool isInitialized() const { return _initialized; }
    bool isLoggedIn() const { return _loggedIn; }
    const std::vector<Call>& calls() const { return _calls; }
    // The latest call of `operation`, or nullptr when there was none.
    const Call* lastCall(const std::string& operation) const;
    std::shared_ptr<BitmapData> lastTwitterImage() const { return _twitterImage; }

private:
    struct ProfileOutcome {
        bool ok = true;
        nlohmann::json payload;
    };

    template <typename T>
    static T next(std::deque<T>& queue, T& last) {
        if (!queue.empty()) {
            last = queue.front();
            queue.pop_front();
        }
        return last;
    }
    void record(std::string operation, std::vector<std::string> arguments = {});
    void fail(const char* type, const std::string& error);

    bool _supported = true;
    bool _facebookSupported = true;
    std::int64_t _delayMs = 0;
    bool _initialized = false;
    bool _loggedIn = false;
    int _logoutsAfterLogin = 0;

    std::deque<LoginOutcome> _logins;
    LoginOutcome _lastLogin = LoginOutcome::OK;
    std::deque<ProfileOutcome> _profiles;
    ProfileOutcome _lastProfile;
    std::deque<DialogOutcome> _dialogs;
    DialogOutcome _lastDialog = DialogOutcome::FINISHED;

    std::vector<Call> _calls;
    std::shared_ptr<BitmapData> _twitterImage;
    std::string _error;
};

}  // namespace platform
