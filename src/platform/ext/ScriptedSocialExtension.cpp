/*
 * Plays a social network from queued outcomes. Each operation records its call first, then checks
 * support and sign-in state, then takes its next outcome and reports an event after the delay. The
 * flags `_initialized` and `_loggedIn` change during the call itself, while listeners hear of it
 * later, so code that reads the flags can be ahead of the events. A refused operation takes
 * nothing from its queue. The Twitter composer and initFacebook() report no event.
 */
#include "platform/ext/ScriptedSocialExtension.h"

#include <utility>

#include "platform/ext/ScriptLines.h"

namespace platform {

// The explicit array call keeps "friends" a list of one object. login() reads its user id from the
// first entry of such a list, so the default needs one with an "id".
const nlohmann::json ScriptedSocialExtension::DEFAULT_PROFILE = {
    {"friends", nlohmann::json::array({{{"name", "Lucía Fernández"}, {"id", "100004217390516"}}})}};

ScriptedSocialExtension::ScriptedSocialExtension() {
    // next() returns this value while no profile is queued, so it must be filled before the first
    // request. The login and dialog defaults are set in the class itself.
    _lastProfile = {true, DEFAULT_PROFILE};
}

bool ScriptedSocialExtension::parseScript(const std::string& text) {
    // Parsed into a copy first, so that a rejected script changes nothing.
    ScriptedSocialExtension parsed;
    // Only the settings are carried over. The queues and the logout count start empty in the copy,
    // so adding them at the end does not double what is already waiting.
    parsed._supported = _supported;
    parsed._facebookSupported = _facebookSupported;
    parsed._delayMs = _delayMs;
    auto reject = [this](const ScriptLine& line, const std::string& why) {
        _error = ScriptLines::lineError(line, why);
        return false;
    };
    for (const ScriptLine& line : ScriptLines::split(text)) {
        const std::string& a = line.argument;
        if (line.word == "supported" || line.word == "facebook") {
            bool value = false;
            if (!ScriptLines::parseSwitch(a, value)) {
                return reject(line, line.word + " takes yes or no");
            }
            (line.word == "supported" ? parsed._supported : parsed._facebookSupported) = value;
        } else if (line.word == "delay") {
            if (!ScriptLines::parseDelay(a, parsed._delayMs)) {
                return reject(line, "delay takes a whole number of milliseconds");
            }
        } else if (line.word == "login") {
            if (a == "ok") {
                parsed.scriptLogin(LoginOutcome::OK);
            } else if (a == "cancel") {
                parsed.scriptLogin(LoginOutcome::CANCEL);
            } else if (a == "fail") {
                parsed.scriptLogin(LoginOutcome::FAIL);
            } else {
                return reject(line, "login takes ok, cancel or fail");
            }
        } else if (line.word == "profile") {
            if (a == "fail") {
                parsed.scriptProfileFailure();
                continue;
            }
            auto payload = nlohmann::json::parse(a, nullptr, false);
            // A missing argument is rejected here as well, because empty text is not valid JSON.
            if (payload.is_discarded() || !payload.is_object()) {
                return reject(line, "profile takes a JSON object or fail");
            }
            parsed.scriptProfile(std::move(payload));
        } else if (line.word == "dialog") {
            if (a == "finished") {
                parsed.scriptDialog(DialogOutcome::FINISHED);
            } else if (a == "canceled" || a == "cancelled") {
                parsed.scriptDialog(DialogOutcome::CANCELED);
            } else if (a == "failed") {
                parsed.scriptDialog(DialogOutcome::FAILED);
            } else {
                return reject(line, "dialog takes finished, canceled or failed");
            }
        } else if (line.word == "logout" && a.empty()) {
            // Counted, not queued: two such lines sign the user out after each of the next two
            // successful logins, wherever the lines stand. With an argument, the word falls
            // through to the unknown directive.
            ++parsed._logoutsAfterLogin;
        } else {
            return reject(line, "unknown directive \"" + line.word + "\"");
        }
    }
    _supported = parsed._supported;
    _facebookSupported = parsed._facebookSupported;
    _delayMs = parsed._delayMs;
    // Settings are replaced, but outcomes and logouts add to those still waiting, so scripts
    // loaded one after another play in order.
    _logoutsAfterLogin += parsed._logoutsAfterLogin;
    _logins.insert(_logins.end(), parsed._logins.begin(), parsed._logins.end());
    _profiles.insert(_profiles.end(), parsed._profiles.begin(), parsed._profiles.end());
    _dialogs.insert(_dialogs.end(), parsed._dialogs.begin(), parsed._dialogs.end());
    _error.clear();
    return true;
}

bool ScriptedSocialExtension::loadScript(const std::string& path) {
    // parseScript() leaves its line message in `_error`, and the loader then puts the path in
    // front of it.
    return ScriptLines::loadFile(path, _error, [this](const std::string& text) { return parseScript(text); });
}

void ScriptedSocialExtension::record(std::string operation, std::vector<std::string> arguments) {
    _calls.push_back({std::move(operation), std::move(arguments)});
}

// `type` is one of the SocialEvent names. The event's data keeps its default, and the reason
// travels in `error`.
void ScriptedSocialExtension::fail(const char* type, const std::string& error) {
    SocialEvent event;
    event.type = type;
    event.error = error;
    report(std::move(event), _delayMs);
}

void ScriptedSocialExtension::initFacebook(const std::string& appId, const std::string& secondSetting) {
    record("initFacebook", {appId, secondSetting});
    // Computed afresh on each call, so a later call with an empty id takes the initialised state
    // away again. The refusal is silent here and shows when login() or openFeedDialog() reports a
    // failure.
    _initialized = isFacebookSupported() && !appId.empty();
}

void ScriptedSocialExtension::login() {
    record("login");
    // A missing extension stays silent after recording the call, whereas a missing initFacebook()
    // below is answered with a failure event.
    if (!_supported) {
        return;
    }
    if (!_initialized) {
        fail(SocialEvent::LOGIN_FAILED, "Facebook has not been initialised");
        return;
    }
    switch (next(_logins, _lastLogin)) {
        case LoginOutcome::OK: {
            _loggedIn = true;
            SocialEvent event;
            event.type = SocialEvent::LOGGED_IN;
            event.data = {{"accessToken", ACCESS_TOKEN}};
            // Looks at the profile the next request will answer with, without taking it, so the
            // user id in the login event agrees with that later answer. If the front profile is
            // {"friends": [{"id": "7"}]}, userId is "7".
            const ProfileOutcome& profile = _profiles.empty() ? _lastProfile : _profiles.front();
            // value() throws on anything but an object, and a scripted failure has no object as
            // payload. Such a profile gives an empty list, and the event goes out without a
            // userId.
            const auto friends = profile.payload.is_object()
                                     ? profile.payload.value("friends", nlohmann::json::array())
                                     : nlohmann::json::array();
            if (friends.is_array() && !friends.empty() && friends[0].is_object() &&
                friends[0].contains("id")) {
                event.data["userId"] = friends[0]["id"];
            }
            report(std::move(event), _delayMs);
            // Only a successful login uses up a scripted logout; a canceled or failed one leaves
            // it waiting. Both events get the same delay, and the user already counts as signed
            // out when this call returns.
            if (_logoutsAfterLogin > 0) {
                --_logoutsAfterLogin;
                _loggedIn = false;
                report({SocialEvent::LOGGED_OUT, nlohmann::json::object(), ""}, _delayMs);
            }
            break;
        }
        // Neither this outcome nor a failure touches `_loggedIn`, so a user who was signed in
        // before stays signed in.
        case LoginOutcome::CANCEL:
            report({SocialEvent::LOGIN_CANCELED, nlohmann::json::object(), ""}, _delayMs);
            break;
        case LoginOutcome::FAIL:
            fail(SocialEvent::LOGIN_FAILED, "the login failed");
            break;
    }
}

void ScriptedSocialExtension::logout() {
    record("logout");
    // Signing out with nobody signed in is recorded but reports nothing, so each LOGGED_OUT event
    // matches a real change of state.
    if (!_supported || !_loggedIn) {
        return;
    }
    _loggedIn = false;
    report({SocialEvent::LOGGED_OUT, nlohmann::json::object(), ""}, _delayMs);
}

void ScriptedSocialExtension::requestOwnProfile() {
    record("requestOwnProfile");
    if (!_supported) {
        return;
    }
    if (!_loggedIn) {
        fail(SocialEvent::REQUEST_FAILED, "nobody is signed in");
        return;
    }
    // With profiles A and B queued, three requests answer A, B and B. A failure queued last
    // likewise keeps failing until something new is scripted.
    const ProfileOutcome outcome = next(_profiles, _lastProfile);
    if (!outcome.ok) {
        fail(SocialEvent::REQUEST_FAILED, "the profile request failed");
        return;
    }
    report({SocialEvent::REQUEST_RESPONSE, outcome.payload, ""}, _delayMs);
}

void ScriptedSocialExtension::openFeedDialog(const FeedDialogParams& params) {
    // Tests find the texts by position, 0 for the name up to 4 for the picture, so this order must
    // stay.
    record("openFeedDialog", {params.name, params.caption, params.description, params.link, params.picture});
    if (!_supported) {
        return;
    }
    // Only initialisation is required; the dialog opens without a signed-in user.
    if (!_initialized) {
        fail(SocialEvent::DIALOG_FAILED, "Facebook has not been initialised");
        return;
    }
    switch (next(_dialogs, _lastDialog)) {
        case DialogOutcome::FINISHED:
            report({SocialEvent::DIALOG_FINISHED, nlohmann::json::object(), ""}, _delayMs);
            break;
        case DialogOutcome::CANCELED:
            report({SocialEvent::DIALOG_CANCELED, nlohmann::json::object(), ""}, _delayMs);
            break;
        case DialogOutcome::FAILED:
            fail(SocialEvent::DIALOG_FAILED, "the feed dialog failed");
            break;
    }
}

const ScriptedSocialExtension::Call* ScriptedSocialExtension::lastCall(const std::string& operation) const {
    // Searched from the newest call back. The pointer leads into `_calls`, so it must not be kept
    // past the next operation, whose record can move the elements.
    for (auto call = _calls.rbegin(); call != _calls.rend(); ++call)
        if (call->operation == operation)
            return &*call;
    return nullptr;
}

void ScriptedSocialExtension::openTwitterComposer(const std::string& text,
                                                  std::shared_ptr<BitmapData> image) {
    // Arguments are texts, so the call notes only whether there was an image. The image itself is
    // held until the next call replaces it, and a call without one clears it.
    record("openTwitterComposer", {text, image ? "image" : ""});
    _twitterImage = std::move(image);
}

}  // namespace platform
